#include "base/Cp949.h"

#include <QTextBoundaryFinder>

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace Cp949 {
namespace {

// Width of one UTF-16 unit or surrogate pair in CP949. Computed through iconv for characters
// outside ASCII and remembered, because texts are measured on every field assignment.
int charWidth(char32_t ucs)
{
    if (ucs < 0x80)
        return 1;
    static std::mutex lock;
    static QHash<char32_t, int> cache;
    std::lock_guard guard(lock);
    auto it = cache.constFind(ucs);
    if (it != cache.constEnd())
        return *it;
    int width = 2;
    iconv_t cd = iconv_open("CP949", "UTF-32LE");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        char32_t in = ucs;
        char out[8];
        char *inp = reinterpret_cast<char *>(&in);
        size_t inLeft = sizeof in;
        char *outp = out;
        size_t outLeft = sizeof out;
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1))
            width = int(sizeof out - outLeft);
        iconv_close(cd);
    }
    cache.insert(ucs, width);
    return width;
}

template <typename F> void forEachChar(const QString &text, F f)
{
    const int n = text.size();
    for (int i = 0; i < n;) {
        char32_t ucs = text.at(i).unicode();
        int units = 1;
        if (QChar::isHighSurrogate(ucs) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ucs = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        if (!f(i, units, charWidth(ucs)))
            return;
        i += units;
    }
}

QByteArray convert(const QByteArray &in, const char *to, const char *from, bool replace)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    out.resize(in.size() * 4 + 16);
    char *inp = const_cast<char *>(in.constData());
    size_t inLeft = size_t(in.size());
    char *outp = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            if (!replace)
                break;
            // skip one UTF-32 unit (encode) or one byte (decode) and write a '?'
            const size_t skip = qstrcmp(from, "UTF-32LE") == 0 ? 4 : 1;
            inp += qMin(skip, inLeft);
            inLeft -= qMin(skip, inLeft);
            if (outLeft > 0) {
                *outp++ = '?';
                --outLeft;
            }
        } else {
            break;
        }
    }
    iconv_close(cd);
    out.resize(int(outp - out.data()));
    return out;
}

} // namespace

int byteLength(const QString &text)
{
    int total = 0;
    forEachChar(text, [&](int, int, int w) {
        total += w;
        return true;
    });
    return total;
}

QString truncated(const QString &text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (text.size() <= maxBytes / 2)
        return text; // even all-double-byte text fits
    if (byteLength(text) <= maxBytes)
        return text; // most texts fit: no need to look for grapheme boundaries
    // The cut falls between grapheme clusters only: a family emoji or a syllable written as
    // separate jamo is kept whole or dropped whole, never cut into a part that means
    // something else.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int used = 0;
    int cut = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        used += byteLength(text.mid(cut, end - cut));
        if (used > maxBytes)
            break;
        cut = int(end);
    }
    return text.left(cut);
}

QByteArray encode(const QString &text)
{
    QByteArray utf32;
    const QList<uint> codes = text.toUcs4();
    utf32.reserve(codes.size() * 4);
    for (uint c : codes) {
        for (int i = 0; i < 4; ++i)
            utf32.append(char((c >> (8 * i)) & 0xff));
    }
    return convert(utf32, "CP949", "UTF-32LE", true);
}

QString decode(const QByteArray &bytes)
{
    return QString::fromUtf8(convert(bytes, "UTF-8", "CP949", true));
}

} // namespace Cp949
