// What the dialog tests share: the one QApplication of the test program and
// screenshots in the build folder.
#pragma once

#include "platform/text_encoding.h"

#include "qt_test_app.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace commandstest {

inline QApplication& qtApp()
{
    return tn_test::qtTestApp();
}

// Grabs the widget into the build folder's screenshots; the picture.
inline QImage saveShot(QWidget& widget, const std::string& name)
{
    const std::filesystem::path folder = TN_SHOT_DIR;
    std::filesystem::create_directories(folder);
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    image.save(QString::fromStdString((folder / (name + ".png")).string()));
    return image;
}

// The number of distinct colours, a measure that a picture is not blank.
inline int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

template <typename Dialog>
void typeText(Dialog& dialog, int id, const std::string& text)
{
    auto* edit = dialog.template controlAs<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(QString::fromStdString(platform::cp1252ToUtf8(text)));
}

template <typename Dialog>
std::string shownText(Dialog& dialog, int id)
{
    auto* edit = dialog.template controlAs<QLineEdit>(id);
    return edit == nullptr ? std::string("<no edit>") : platform::utf8ToCp1252(edit->text().toStdString());
}

} // namespace commandstest
