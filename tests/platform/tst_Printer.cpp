/*
 * Tests the printer by printing through its interface into one PDF per test row, then reading
 * pages and words back with pdftotext and converting points to millimetres. Text must land in its
 * box, measured from the paper's top-left corner even when margins are set, aligned by the box's
 * left, right or centre and top, bottom or centre, within 0.5 mm. Other tests check paper size and
 * orientation, that newPage starts a second page, and that text too wide for its box is cut to the
 * longest prefix that fits. CutToWidth is tested alone with a width function that counts UTF-16
 * units, so that cutting by units would split grapheme clusters.
 */
#include "platform/Printer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// 72 points per inch over 25.4 mm per inch gives about 2.8346 points per mm, so an A4 width of
// 595.28 points reads back as 210 mm.
constexpr double PointsPerMm = 72.0 / 25.4;

struct Word
{
    QString text;
    QRectF mm; // from the paper's top-left corner
};

struct Page
{
    QSizeF mm;
    QList<Word> words;
};

// the pages of a PDF with their words, as pdftotext reads them back
QList<Page> readBack(const QString &pdf)
{
    QProcess p;
    // With -bbox the reader writes an HTML-like page listing each page's size and each word's box
    // in points. "-" sends it to standard output.
    p.start("pdftotext", {"-bbox", pdf, "-"});
    // After 60 seconds, or if the reader can't run, no pages are returned, and the page-count
    // checks fail instead of hanging.
    if (!p.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pageRe(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression wordRe(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Page> pages;
    // Part 0 is whatever comes before the first page, so the loop starts at 1 and puts the
    // split-off prefix back so pageRe can match.
    const QStringList parts = html.split("<page ");
    for (int i = 1; i < parts.size(); ++i) {
        const QString part = "<page " + parts.at(i);
        const auto pm = pageRe.match(part);
        if (!pm.hasMatch())
            continue;
        Page page{QSizeF(pm.captured(1).toDouble(), pm.captured(2).toDouble()) / PointsPerMm, {}};
        for (auto it = wordRe.globalMatch(part); it.hasNext();) {
            const auto m = it.next();
            const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
            // Word text is taken as it stands between the tags, with no entity decoding.
            page.words << Word{m.captured(5), QRectF(from / PointsPerMm, to / PointsPerMm)};
        }
        pages << page;
    }
    return pages;
}

// Builds failure messages listing every word with its box, e.g.
// "abc@(20.00,30.00)-(32.50,34.20)mm".
QString describe(const QList<Word> &words)
{
    QStringList out;
    for (const Word &w : words)
        out << QString("%1@(%2,%3)-(%4,%5)mm")
                   .arg(w.text)
                   .arg(w.mm.left(), 0, 'f', 2)
                   .arg(w.mm.top(), 0, 'f', 2)
                   .arg(w.mm.right(), 0, 'f', 2)
                   .arg(w.mm.bottom(), 0, 'f', 2);
    return out.join(' ');
}

// Every print uses this font, set right after begin, so textSize measurements and printed text
// agree.
const PrintFont TestFont{QStringLiteral("NanumBarunGothic"), 12};

} // namespace

// Needed so Qt::Alignment can be a QTest data column and be fetched.
Q_DECLARE_METATYPE(Qt::Alignment)

// The printer in millimetres, printed into a PDF and read back with a real reader.
class tst_Printer : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Prints a page in the test font through the printer interface, as the windows hold it,
    // into a PDF of this test row, and reads it back. No pages when the printer refused.
    QList<Page> printed(const PrintPage &page, const std::function<void(Printer &)> &draw)
    {
        // Each row writes its own PDF, named from the function and data tag, which stays in m_dir
        // until the test object ends.
        const QString pdf = m_dir.filePath(
            QString("%1-%2.pdf").arg(QTest::currentTestFunction(), QTest::currentDataTag()));
        PaperPrinter pdfPrinter(pdf);
        // Used only through the Printer reference, so only the interface the windows see is
        // exercised.
        Printer &printer = pdfPrinter;
        // A refused begin logs the reason and returns no pages, which the callers' page-count
        // checks then report.
        if (!printer.begin(page)) {
            qWarning("%s", qPrintable(printer.lastError()));
            return {};
        }
        printer.setFont(TestFont);
        draw(printer);
        if (!printer.end())
            return {};
        return readBack(pdf);
    }

private slots:
    void textLandsInItsBox_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<Qt::Alignment>("align");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QMarginsF>("margins");
        QTest::newRow("left, top")
            << QRectF(20, 30, 80, 10) << (Qt::AlignLeft | Qt::AlignTop) << "입장권" << QMarginsF();
        QTest::newRow("right, bottom")
            << QRectF(100, 60, 70, 12) << (Qt::AlignRight | Qt::AlignBottom) << "15,000"
            << QMarginsF();
        // Qt::AlignCenter sets both centre flags and neither edge flag, so both checks below
        // compare centres.
        QTest::newRow("centred") << QRectF(30, 120, 90, 20) << Qt::Alignment(Qt::AlignCenter)
                                 << "Fitmora" << QMarginsF();
        QTest::newRow("near the far corner")
            << QRectF(150, 270, 50, 8) << (Qt::AlignLeft | Qt::AlignVCenter) << "2024-05-18"
            << QMarginsF();
        // margins say where the printer may print; positions still count from the corner
        QTest::newRow("with margins") << QRectF(20, 30, 80, 10) << (Qt::AlignLeft | Qt::AlignTop)
                                      << "여백" << QMarginsF(15, 12, 15, 12);
    }
    void textLandsInItsBox()
    {
        QFETCH(QRectF, box);
        QFETCH(Qt::Alignment, align);
        QFETCH(QString, text);
        QFETCH(QMarginsF, margins);
        PrintPage page;
        // paperMm is left unset, and the size check below expects A4 at 210 by 297 mm.
        page.marginsMm = margins;
        const QList<Page> pages =
            printed(page, [&](Printer &printer) { printer.text(box, text, align); });
        QCOMPARE(pages.size(), 1);
        QVERIFY(qAbs(pages[0].mm.width() - 210) < 0.5 && qAbs(pages[0].mm.height() - 297) < 0.5);
        QCOMPARE(pages[0].words.size(), 1);
        const Word &w = pages[0].words.first();
        QCOMPARE(w.text, text);
        const QString seen = describe(pages[0].words);
        // The edge compared follows the alignment. For the right, bottom row the word's right edge
        // must be near 100 + 70 = 170 mm and its bottom near 60 + 12 = 72 mm.
        const double x = align & Qt::AlignLeft    ? w.mm.left() - box.left()
                         : align & Qt::AlignRight ? w.mm.right() - box.right()
                                                  : w.mm.center().x() - box.center().x();
        const double y = align & Qt::AlignTop      ? w.mm.top() - box.top()
                         : align & Qt::AlignBottom ? w.mm.bottom() - box.bottom()
                                                   : w.mm.center().y() - box.center().y();
        QVERIFY2(qAbs(x) < 0.5, qPrintable(seen));
        QVERIFY2(qAbs(y) < 0.5, qPrintable(seen));
    }

    void paperAndPages_data()
    {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("page");
        QTest::newRow("A4") << QSizeF(210, 297) << false << QSizeF(210, 297);
        // Landscape swaps the sides, so 210 by 297 paper must give 297 by 210 pages.
        QTest::newRow("A4 landscape") << QSizeF(210, 297) << true << QSizeF(297, 210);
        QTest::newRow("receipt") << QSizeF(80, 150) << false << QSizeF(80, 150);
        QTest::newRow("label sheet") << QSizeF(100, 70) << false << QSizeF(100, 70);
    }
    void paperAndPages()
    {
        QFETCH(QSizeF, paper);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, page);
        PrintPage p;
        p.paperMm = paper;
        p.landscape = landscape;
        bool turned = false;
        const QList<Page> pages = printed(p, [&](Printer &printer) {
            printer.text(QRectF(5, 5, 40, 8), "첫장");
            // newPage's result is kept so the test shows the turn was accepted, not only that two
            // pages came out.
            turned = printer.newPage();
            printer.text(QRectF(10, 20, 40, 8), "둘째장");
        });
        QVERIFY(turned);
        QCOMPARE(pages.size(), 2);
        for (const Page &p : pages) {
            QVERIFY2(qAbs(p.mm.width() - page.width()) < 0.5 &&
                         qAbs(p.mm.height() - page.height()) < 0.5,
                     qPrintable(QString("%1 x %2 mm").arg(p.mm.width()).arg(p.mm.height())));
            QCOMPARE(p.words.size(), 1);
        }
        QCOMPARE(pages[0].words[0].text, QString("첫장"));
        QCOMPARE(pages[1].words[0].text, QString("둘째장"));
        // The second word starts 10 mm from the new page's left edge, so positions restart at each
        // page's corner.
        QVERIFY2(qAbs(pages[1].words[0].mm.left() - 10) < 0.5,
                 qPrintable(describe(pages[1].words)));
    }

    void wideTextIsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Hangul") << "가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허";
        QTest::newRow("Latin") << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        QTest::newRow("digits") << "1234567890123456789012345678901234567890";
    }
    void wideTextIsCut()
    {
        QFETCH(QString, text);
        // The box is 30 mm wide, and every row's text must be wider than that, which is checked
        // after printing.
        const QRectF box(20, 40, 30, 10);
        QList<double> prefixWidths; // of the first n characters
        const QList<Page> pages = printed(PrintPage{}, [&](Printer &printer) {
            // prefixWidths[n] is the width of the first n characters, for n from 0 to the full
            // length, giving size + 1 entries.
            for (int n = 0; n <= text.size(); ++n)
                prefixWidths << printer.textSize(text.left(n)).width();
            printer.text(box, text);
        });
        QCOMPARE(pages.size(), 1);
        QVERIFY(prefixWidths.last() > box.width());
        const QString seen = describe(pages[0].words);
        QCOMPARE(pages[0].words.size(), 1);
        const Word &shown = pages[0].words[0];
        // A non-empty, shorter prefix of the text shows it was cut, not dropped or wrapped.
        QVERIFY2(!shown.text.isEmpty() && shown.text.size() < text.size(), qPrintable(seen));
        QVERIFY2(text.startsWith(shown.text), qPrintable(seen));
        // The printed right edge may pass the box by at most the 0.5 mm tolerance.
        QVERIFY2(shown.mm.right() <= box.right() + 0.5, qPrintable(seen));
        // the cut keeps every character that fits: one more would not
        QVERIFY2(prefixWidths.at(shown.text.size()) <= box.width(), qPrintable(seen));
        // Index shown.size() + 1 exists because the shown text is shorter than the whole text.
        QVERIFY2(prefixWidths.at(shown.text.size() + 1) > box.width(), qPrintable(seen));
    }

    void cutToWidthKeepsGraphemes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("cut");
        // every UTF-16 unit is 1 wide here, so a cut by units would split these
        const QString eAcute = QString("e") + QChar(0x0301);
        const QString gak = QString(QChar(0x1100)) + QChar(0x1161) + QChar(0x11A8); // 각 in jamo
        const QString smile = QString::fromUcs4(U"\U0001F600");
        const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QTest::newRow("fits") << "abc" << 3.0 << "abc";
        QTest::newRow("plain") << "abcdef" << 4.0 << "abcd";
        QTest::newRow("nothing fits") << "abc" << 0.5 << "";
        // Each accented e is 2 units, so two of them need 4. Width 3 holds only the first whole.
        QTest::newRow("combining accent") << eAcute + eAcute << 3.0 << eAcute;
        QTest::newRow("accent not split") << eAcute + "x" << 1.0 << "";
        QTest::newRow("jamo syllable") << gak + gak << 4.0 << gak;
        // A 3-unit syllable can't fit width 2, and a partial syllable isn't kept, so nothing is
        // returned.
        QTest::newRow("jamo not split") << gak << 2.0 << "";
        // "a" takes 1 unit and the emoji 2 more, giving 3 > 2, so only "a" is kept.
        QTest::newRow("surrogate pair") << "a" + smile << 2.0 << "a";
        QTest::newRow("emoji family") << family + "z" << 7.0 << "";
        // Three emoji at 2 units each plus two joiners make 8 units. That fits exactly, and the
        // "z" would make 9.
        QTest::newRow("emoji family whole") << family + "z" << 8.0 << family;
    }
    void cutToWidthKeepsGraphemes()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QString, cut);
        // Width is the UTF-16 length, so any cut that falls inside a cluster shows up as a wrong
        // prefix.
        const QString got =
            CutToWidth(text, width, [](const QString &t) { return double(t.size()); });
        QCOMPARE(got, cut);
    }
};

QTEST_MAIN(tst_Printer)
#include "tst_Printer.moc"
