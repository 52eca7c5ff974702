/*
 * Builds a QTextDocument from the paragraphs and runs of the text model. Each paragraph becomes
 * one block, and its text runs are inserted in order through a single cursor, each with the format
 * CharFormatOf makes of it. The caller owns the finished document.
 */
#include "platform/qt_rich_text.h"

#include "platform/text_encoding.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

Qt::Alignment AlignmentOf(rtf::Alignment alignment)
{
    switch (alignment) {
    case rtf::Alignment::Right: return Qt::AlignRight;
    case rtf::Alignment::Centre: return Qt::AlignHCenter;
    case rtf::Alignment::Left: break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat CharFormatOf(const rtf::CharFormat& format, double unitsPerTwip)
{
    QFont font(format.face.empty() ? QStringLiteral("Times New Roman")
                                   : QString::fromStdString(cp1252ToUtf8(format.face)));
    // A size of 240 twips gives 16 pixels at 96 / 1440 units per twip and 423 at 2540 / 1440. The
    // lower bound of 1 is needed because Qt rejects a pixel size of zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(format.sizeTwips * unitsPerTwip))));
    font.setBold((format.effects & rtf::Bold) != 0);
    font.setItalic((format.effects & rtf::Italic) != 0);
    font.setUnderline((format.effects & rtf::Underline) != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    QTextCharFormat result;
    result.setFont(font);
    // Colour 0 is the automatic colour: black text.
    const std::uint32_t c = format.colour;
    // Red sits in the lowest byte and blue in the third: 0x0000FF is pure red.
    result.setForeground(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
        static_cast<int>((c >> 16) & 0xFF)));
    return result;
}

QString RunText(const std::string& text)
{
    QString result = QString::fromStdString(cp1252ToUtf8(text));
    // A line separator breaks the line without starting a new block, and replacing one character
    // by one keeps the positions unchanged.
    result.replace(QChar('\v'), QChar::LineSeparator);
    return result;
}

} // namespace

std::unique_ptr<QTextDocument> MakeTextDocument(const rtf::Document& text, double unitsPerTwip)
{
    auto document = std::make_unique<QTextDocument>();
    // Qt's default margin would shift the text away from the document's origin.
    document->setDocumentMargin(0);
    document->setDefaultFont(CharFormatOf(rtf::CharFormat{}, unitsPerTwip).font());
    QTextCursor cursor(document.get());
    bool first = true;
    for (const rtf::Paragraph& paragraph : text.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(AlignmentOf(paragraph.alignment));
        block.setTopMargin(0);
        block.setBottomMargin(0);
        // The first text run sets the block's own character format, which gives an empty paragraph
        // its line height. Without a text run the model's default format is used.
        const rtf::CharFormat* lead = nullptr;
        for (const rtf::Run& run : paragraph.runs)
            if (!run.isObject() && !lead)
                lead = &run.format;
        const QTextCharFormat blockChars = CharFormatOf(lead ? *lead : rtf::CharFormat{}, unitsPerTwip);
        // A new document already holds one empty block, so the first paragraph reformats it.
        // Inserting a block here would leave a blank line on top and move every position by one.
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(blockChars);
        } else {
            cursor.insertBlock(block, blockChars);
        }
        first = false;
        for (const rtf::Run& run : paragraph.runs)
            if (!run.isObject())
                cursor.insertText(RunText(run.text), CharFormatOf(run.format, unitsPerTwip));
    }
    return document;
}

} // namespace platform
