#include "reports/ExportRtf.h"

#include "base/Cp949.h"

#include <QSaveFile>

namespace {

// RTF text: control characters escaped, everything beyond ASCII as \uN with a '?' for
// readers that do not know Unicode. Each escape stands in a group of its own, and so does
// each cell's text: simpler readers skip the whole word after an escape, or lose text that
// begins a cell, otherwise.
QByteArray rtfText(const QString &s)
{
    QByteArray out;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\r') {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "{\\u" + QByteArray::number(qint16(u)) + "?}";
        }
    }
    return out;
}

// a font name in the code page of its character set, as font tables carry it
QByteArray codePageText(const QString &s)
{
    QByteArray out;
    for (const char b : Cp949::encode(s)) {
        const auto u = quint8(b);
        if (u < 0x80)
            out += char(u);
        else
            out += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return out;
}

} // namespace

bool RtfExporter::write(const ResultTable &table, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const int cols = table.columnCount();
    // column widths in twips from the longest text of each column, within bounds
    QVector<int> widths(cols, 0);
    for (int c = 0; c < cols; ++c) {
        int chars = table.header(c).size() * 2;
        const int sample = qMin(table.rowCount(), 200);
        for (int r = 0; r < sample; ++r)
            chars = qMax(chars, int(table.text(r, c).toUtf8().size()));
        widths[c] = qBound(600, chars * 110 + 200, 4000);
    }
    QByteArray row;
    row += "\\trowd\\trgaph60\\trleft0";
    int x = 0;
    for (int c = 0; c < cols; ++c) {
        x += widths.at(c);
        row += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
               "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
               QByteArray::number(x);
    }
    row += '\n';

    QByteArray out = "{\\rtf1\\ansi\\ansicpg949\\deff0\\uc1\n"
                     "{\\fonttbl{\\f0\\fnil\\fcharset129 " +
                     codePageText(QStringLiteral("굴림")) +
                     ";}}\n"
                     "\\paperw11906\\paperh16838\\margl720\\margr720\\margt720\\margb720\n"
                     "\\f0\\fs18\n";
    if (!table.title().isEmpty())
        out += "\\pard\\qc {\\f0\\b\\fs24 " + rtfText(table.title()) + "}\\par\n";
    out += "\\pard\n";
    out += row;
    for (int c = 0; c < cols; ++c)
        out += "\\pard\\intbl\\qc {\\f0\\b " + rtfText(table.header(c)) + "}\\cell\n";
    out += "\\row\n";
    for (int r = 0; r < table.rowCount(); ++r) {
        out += row;
        for (int c = 0; c < cols; ++c)
            out += (table.isNumeric(c) ? "\\pard\\intbl\\qr {\\f0 " : "\\pard\\intbl\\ql {\\f0 ") +
                   rtfText(table.text(r, c)) + "}\\cell\n";
        out += "\\row\n";
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    out += "\\pard\\par\n}\n";
    file.write(out);
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
