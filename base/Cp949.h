#pragma once

#include <QByteArray>
#include <QString>

// Every stored text is measured in bytes of the Korean code page CP949: a Hangul syllable
// takes two bytes, an ASCII character one. glibc's iconv converts it correctly; Qt's own
// "CP949" codec does not, so everything goes through here.
namespace Cp949 {

// Bytes the text takes in CP949. A character the code page lacks counts as two bytes,
// the width of the '?' pair the legacy tools would have written for it.
int byteLength(const QString &text);

// The longest leading part of the text that fits in maxBytes, cut between grapheme clusters
// (what a reader sees as one character), never inside one.
QString truncated(const QString &text, int maxBytes);

// CP949 bytes of the text; characters the code page lacks become '?'.
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

} // namespace Cp949
