// What the window tests share: one QApplication for the program, the folder
// the pictures go to (the build's render-view/, for a person to look at), a
// small laid-out score with pens on its lines, and pixel counts.
#pragma once

#include "render/build_fixture.h"
#include "render/paint_fixture.h"

#include "platform/qt_canvas.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace view_test {

std::filesystem::path OutputFolder();
// Saves the picture as OUTPUT/<name>.png and returns the path.
std::filesystem::path SavePicture(const QImage& image, const std::string& name);
QImage Grab(QWidget& widget);
// The share of pixels that are not near white, 0..1.
double InkShare(const QImage& image, const QRect& area = {});

// A score of two music parts on the default band with notes over eight
// measures, line profiles with pens, and a text block.
class ScoreFixture : public build_test::BuildFixture {
protected:
    ScoreFixture();
    void FillScore(int measures = 8);
};

} // namespace view_test
