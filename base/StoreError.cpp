/*
 * Turns a raw store error text into a Korean sentence for the desk. A lowercase substring search
 * over a fixed table picks the sentence, and the raw text follows it as the detail in parentheses.
 * StartErrorText first unwraps a text already worded by StoreErrorText back to its detail, so a
 * message passed through both keeps a single detail.
 */
#include "base/StoreError.h"

#include <QRegularExpression>

namespace {

bool hasHangul(const QString &text)
{
    // Only the precomposed Hangul syllable block U+AC00 to U+D7A3 counts, and one such syllable
    // anywhere marks the text as already worded.
    for (QChar c : text)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3)
            return true;
    return false;
}

struct Cause
{
    const char *needle; // part of SQLite's text, lower case
    const char *sentence;
};

// clang-format off
const Cause kCauses[] = {
    {"disk is full",        "디스크 공간이 부족하여 저장하지 못했습니다."},
    {"readonly",            "데이터 파일에 쓸 수 없습니다(읽기 전용)."},
    {"read-only",           "데이터 파일에 쓸 수 없습니다(읽기 전용)."},
    {"database is locked",  "다른 컴퓨터나 창이 자료를 쓰고 있어 저장하지 못했습니다. 잠시 후 다시 하세요."},
    {"table is locked",     "다른 컴퓨터나 창이 자료를 쓰고 있어 저장하지 못했습니다. 잠시 후 다시 하세요."},
    {"malformed",           "데이터 파일이 손상되었습니다."},
    {"not a database",      "데이터 파일이 손상되었거나 이 프로그램의 파일이 아닙니다."},
    {"disk i/o error",      "디스크를 읽거나 쓰는 중에 오류가 났습니다."},
    {"unable to open",      "데이터 파일을 열 수 없습니다."},
    {"out of memory",       "메모리가 부족하여 작업하지 못했습니다."},
};
// clang-format on

QString sentenceFor(const QString &raw)
{
    const QString lower = raw.toLower();
    // The first match in table order wins, so a text holding both "disk is full" and "readonly"
    // gets the disk sentence.
    for (const Cause &c : kCauses)
        if (lower.contains(QLatin1String(c.needle)))
            return QString::fromUtf8(c.sentence);
    return QStringLiteral("자료를 처리하지 못했습니다.");
}

} // namespace

QString StoreErrorText(const QString &storeMessage)
{
    const QString raw = storeMessage.trimmed();
    if (raw.isEmpty())
        return QStringLiteral("알 수 없는 저장소 오류가 났습니다.");
    if (hasHangul(raw))
        return raw;
    return sentenceFor(raw) + QStringLiteral(" 저장된 자료는 그대로입니다.\r\r(자세한 내용: ") +
           raw + QLatin1Char(')');
}

QString StartErrorText(const QString &file, const QString &storeMessage)
{
    QString raw = storeMessage.trimmed();
    // a text worded already by StoreErrorText: its detail is the store's own text
    static const QRegularExpression worded(QStringLiteral("\\(자세한 내용: (.*)\\)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = worded.match(raw); m.hasMatch())
        raw = m.captured(1);
    if (hasHangul(raw))
        return raw;
    // An empty text matches no cause, so it gets the general sentence and the file line, with no
    // detail in parentheses.
    return sentenceFor(raw) + QStringLiteral("\r데이터 파일(%1)은 그대로 두었습니다.").arg(file) +
           (raw.isEmpty() ? QString()
                          : QStringLiteral("\r\r(자세한 내용: ") + raw + QLatin1Char(')'));
}
