/*
 * Gives the window tests a running Qt application, picture output and a small score to show. The
 * application is registered as a GoogleTest environment during static initialization, so it exists
 * before the first test and goes after the last. The helpers write pictures to one folder, created
 * on demand, and measure how much of an area is inked.
 */
#include "view_test_support.h"

#include "model/text_edit.h"

#include <QColor>

namespace {

// One QApplication for every test of the program, made before the first.
class QtApplication final : public ::testing::Environment {
public:
    void SetUp() override
    {
        app_ = std::make_unique<QApplication>(argc_, argv_);
        // A QApplication must exist before fonts can be loaded.
        platform::LoadApplicationFont(TN_SYMBOL_FONT);
    }
    void TearDown() override { app_.reset(); }

private:
    // QApplication keeps a reference to argc and the argv pointers, so they must live as long as
    // it does.
    int argc_ = 1;
    char name_[16] = "render_view";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// GoogleTest takes ownership and deletes the environment.
[[maybe_unused]] auto* const kApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace

namespace view_test {

std::filesystem::path OutputFolder()
{
    const std::filesystem::path folder = TN_RENDER_VIEW_OUTPUT;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path SavePicture(const QImage& image, const std::string& name)
{
    const std::filesystem::path path = OutputFolder() / (name + ".png");
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()))) << path;
    return path;
}

QImage Grab(QWidget& widget)
{
    return widget.grab().toImage();
}

double InkShare(const QImage& image, const QRect& area)
{
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    // An area outside the image has no pixels to divide by.
    if (r.isEmpty())
        return 0;
    long long ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // One dark channel is enough, so pure red counts as ink.
            if (c.red() < 200 || c.green() < 200 || c.blue() < 200)
                ++ink;
        }
    return static_cast<double>(ink) / (static_cast<double>(r.width()) * r.height());
}

ScoreFixture::ScoreFixture()
{
    paint_test::AddLineProfiles(Part(0));
    AddPart(0);
}

void ScoreFixture::FillScore(int measures)
{
    Add(1, build_test::meter(0, 4, 2));
    for (int m = 0; m < measures; ++m)
        for (int beat = 0; beat < 4; ++beat) {
            Add(1, build_test::note(m * kBar + beat * 480, 48 + (m * 4 + beat) % 24, 480));
            if (beat % 2 == 0)
                Add(2, build_test::note(m * kBar + beat * 480, 36 + (m + beat) % 12, 960));
        }
    LayOut(measures * kBar);
}

} // namespace view_test
