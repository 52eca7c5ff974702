#include "symbol_glyphs.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <memory>

namespace {

// One Qt application for the whole test program, made before the first test
// and destroyed after the last, so that Qt's font database is torn down.
class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { application_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[14] = "tn_font_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

} // namespace

QString registerSymbolFont()
{
    static const int id = QFontDatabase::addApplicationFont(QStringLiteral(TN_SYMBOL_FONT));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.size() == 1 ? families.front() : QString();
}

QRawFont symbolRawFont(qreal pixelSize)
{
    return QRawFont(QStringLiteral(TN_SYMBOL_FONT), pixelSize, QFont::PreferNoHinting);
}
