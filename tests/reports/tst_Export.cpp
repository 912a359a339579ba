/*
 * Checks the report exporters by writing small tables in each format and reading each file back
 * with a separate reader. The readers are this file's own CSV parser, gnumeric's ssconvert for CSV
 * and spreadsheets, Python's HTML parser for HTML, and unrtf followed by that HTML parser for RTF.
 * The helpers run those readers as child processes and turn their output into lists of rows of
 * strings, which the tests compare with rows built from the same table. Every exported file goes
 * into the one temporary directory the test object holds, and the machine needs ssconvert, unrtf
 * and /usr/bin/python3.
 */
#include "ClubData.h"
#include "support/TestEnv.h"

#include "data/uDm.h"
#include "reports/Export.h"
#include "reports/ExportXls.h"
#include "reports/ReportCatalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using ClubData::u;

namespace {

// Runs a reader; its standard output, or a failed test.
QByteArray run(const QString &program, const QStringList &args, bool *ok)
{
    QProcess p;
    p.start(program, args);
    *ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok)
        qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

// RFC 4180 records
QList<QStringList> parseCsv(const QString &text)
{
    // The parser reads one character at a time and switches on whether it is inside quotes. `any`
    // records whether the current record has begun, so the newline that ends the file adds no
    // empty record: "a,b\n" gives the single row [a, b].
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false, any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote, and a single quote
            // closes the quoted part. Commas and newlines in that part stay in the cell.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == '\r') {
            continue;
        } else if (c == '\n') {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    // A last record without a final newline is still kept. A blank line in the middle gives a row
    // holding one empty cell.
    if (any)
        rows << (row << cell);
    return rows;
}

// a spreadsheet file read by gnumeric, as raw values
QList<QStringList> readSheet(const QString &file, bool *ok)
{
    const QString out = file + QStringLiteral(".read.csv");
    // An old output file is removed first, so a failed conversion cannot leave a stale file to be
    // read as if it were the result.
    QFile::remove(out);
    // Raw format writes values without display formatting, so numbers come back as plain digits
    // such as "150000".
    run(QStringLiteral("ssconvert"),
        {QStringLiteral("--export-type=Gnumeric_stf:stf_assistant"), QStringLiteral("-O"),
         QStringLiteral("format=raw separator=, quoting-mode=auto eol=unix"), file, out},
        ok);
    QFile f(out);
    if (!*ok || !f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    return parseCsv(QString::fromUtf8(f.readAll()));
}

// The title and the cells of every table row of an HTML file, as Python's HTML parser reads
// them.
QList<QStringList> htmlRows(const QString &file, QString *title, bool *ok)
{
    // The script opens a new row at each tr and collects the text of each td or th into the last
    // row. It also gathers the title text and prints both as JSON. Python's parser decodes
    // entities, so "&amp;" comes back as "&".
    const QString script = QStringLiteral(
        "import sys, json\n"
        "from html.parser import HTMLParser\n"
        "class P(HTMLParser):\n"
        "    def __init__(self):\n"
        "        super().__init__(); self.rows = []; self.cell = None; self.title = ''\n"
        "        self.intitle = False\n"
        "    def handle_starttag(self, tag, attrs):\n"
        "        if tag == 'tr': self.rows.append([])\n"
        "        if tag in ('td', 'th'): self.cell = ''\n"
        "        if tag == 'title': self.intitle = True\n"
        "    def handle_endtag(self, tag):\n"
        "        if tag in ('td', 'th'): self.rows[-1].append(self.cell); self.cell = None\n"
        "        if tag == 'title': self.intitle = False\n"
        "    def handle_data(self, data):\n"
        "        if self.cell is not None: self.cell += data\n"
        "        if self.intitle: self.title += data\n"
        "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); p.close()\n"
        "print(json.dumps({'title': p.title, 'rows': p.rows}))\n");
    const QByteArray out = run(QStringLiteral("/usr/bin/python3"), {"-c", script, file}, ok);
    // Output that is not JSON yields an empty object and no rows, while ok still reports only
    // whether the process ran.
    const QJsonObject doc = QJsonDocument::fromJson(out).object();
    if (title)
        *title = doc.value("title").toString();
    QList<QStringList> rows;
    for (const QJsonValue &r : doc.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue &c : r.toArray())
            cells << c.toString();
        rows << cells;
    }
    return rows;
}

} // namespace

class tst_Export : public QObject
{
    Q_OBJECT

private:
    // Each file the tests write is a name inside this directory, which QTemporaryDir deletes with
    // its contents when the test object goes away.
    QTemporaryDir m_dir;

    QString file(const QString &name) const { return m_dir.filePath(name); }

    // headers, then rows; the cells that test quoting, escaping and empty values
    static MemoryTable sample()
    {
        // Member numbers keep leading zeros, one amount is negative, and row 00003 has null amount
        // and memo cells.
        MemoryTable t;
        t.m_title = u("회원 등록 현황");
        t.m_headers = {u("회원번호"), u("성명"), u("금액"), u("메모")};
        t.m_numeric = {false, false, true, false};
        t.m_rows = {
            {"00001", u("홍길동"), 150000.0, u("쉼표, 그리고 \"따옴표\"")},
            {"00002", u("김철수"), -5000.0, u("<b>굵게</b> & {괄호} \\역사선")},
            {"00003", u("이영희"), QVariant(), QVariant()},
            {"00004", u("박민수"), 1234567.0, u(" 앞뒤 공백 ")},
        };
        return t;
    }

    // what every reader must give back: the headers and the cells as written, numbers raw
    static QList<QStringList> expected(const MemoryTable &t)
    {
        // Nulls become empty strings, and numeric columns use 'f' with 0 decimals, so there is no
        // separator: 150000.0 becomes "150000" and -5000.0 becomes "-5000".
        QList<QStringList> rows{t.m_headers};
        for (const auto &r : t.m_rows) {
            QStringList cells;
            for (int c = 0; c < r.size(); ++c)
                cells << (r.at(c).isNull()
                              ? QString()
                              : (t.m_numeric.at(c) ? QString::number(r.at(c).toDouble(), 'f', 0)
                                                   : r.at(c).toString()));
            rows << cells;
        }
        return rows;
    }

    bool exportAs(const ResultTable &t, int format, const QString &name)
    {
        // The format index follows the order that formatList checks: 0 text, 1 CSV, 2 HTML, 3 RTF,
        // 4 xls, 5 xlsx.
        auto writer = MakeExporter(format);
        if (!writer->write(t, file(name))) {
            qWarning("%s", qPrintable(writer->lastError()));
            return false;
        }
        return true;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void fileNames_data()
    {
        // In these rows the extension is added unless the chosen name already ends in it, ignoring
        // case. "book.xls" still gets ".xlsx", so a name ending in a shorter, similar extension
        // does not count.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain name") << "report"
                                    << "csv"
                                    << "report.csv";
        QTest::newRow("upper-case extension kept") << "REPORT.CSV"
                                                   << "csv"
                                                   << "REPORT.CSV";
        QTest::newRow("other extension") << "report.txt"
                                         << "csv"
                                         << "report.txt.csv";
        QTest::newRow("html") << "/tmp/a.HTM"
                              << "htm"
                              << "/tmp/a.HTM";
        QTest::newRow("xls chosen for xlsx") << "book.xls"
                                             << "xlsx"
                                             << "book.xls.xlsx";
        QTest::newRow("xlsx") << "book.XLSX"
                              << "xlsx"
                              << "book.XLSX";
    }
    void fileNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, extension);
        QTEST(ExportFileName(chosen, extension), "written");
    }

    void formatList()
    {
        const QStringList want{"Text files (*.txt)",
                               "Comma separated values (*.csv)",
                               "HTML file (*.htm)",
                               "Rich Text Format (*.rtf)",
                               "Microsoft Excel Workbook (*.xls)",
                               u("Excel 2007 통합 문서 (*.xlsx)")};
        QStringList got;
        for (const ExportFormat &f : ExportFormats())
            got << f.description;
        QCOMPARE(got, want);
        // Every index from 0 to 5 must give an exporter, and 6, one past the list, must give none.
        for (int i = 0; i < want.size(); ++i)
            QVERIFY(MakeExporter(i));
        QVERIFY(!MakeExporter(6));
    }

    void text()
    {
        const MemoryTable t = sample();
        QVERIFY(exportAs(t, 0, "a.txt"));
        QFile f(file("a.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        QCOMPARE(lines.size(), 6); // four rows, the titles and the final line end
        // Text files use tabs between cells and do not quote or escape anything, so the comma and
        // quotes in the first memo appear as is.
        QCOMPARE(lines.at(0), t.m_headers.join('\t'));
        // Unlike CSV, the text file shows numbers with thousands separators, as in "150,000".
        QCOMPARE(lines.at(1), u("00001\t홍길동\t150,000\t쉼표, 그리고 \"따옴표\""));
        // Null cells become nothing between the tabs.
        QCOMPARE(lines.at(3), u("00003\t이영희\t\t"));
        QCOMPARE(lines.at(2).split('\t').at(2), QString("-5,000"));
    }

    // CSV read back by our own parser and by gnumeric
    void csv()
    {
        const MemoryTable t = sample();
        QVERIFY(exportAs(t, 1, "a.csv"));
        QFile f(file("a.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file must begin with the UTF-8 byte order mark, and the parser is given the bytes
        // after those three.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(parseCsv(QString::fromUtf8(bytes.mid(3))), expected(t));
        // a spreadsheet takes a text of digits alone for a number
        QList<QStringList> want = expected(t);
        // For example, "00001" becomes 1 and then "1", matching what ssconvert gives back for the
        // first column.
        for (int r = 1; r < want.size(); ++r)
            want[r][0] = QString::number(want[r][0].toInt());
        bool ok = false;
        QCOMPARE(readSheet(file("a.csv"), &ok), want);
        QVERIFY(ok);
    }

    void spreadsheets_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        // The two spreadsheet formats must give back expected() unchanged, leading zeros included,
        // unlike the CSV read by ssconvert.
        QTest::newRow("xls") << 4 << "a.xls";
        QTest::newRow("xlsx") << 5 << "a.xlsx";
    }
    void spreadsheets()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        const MemoryTable t = sample();
        QVERIFY(exportAs(t, format, name));
        bool ok = false;
        const QList<QStringList> got = readSheet(file(name), &ok);
        QVERIFY(ok);
        QCOMPARE(got, expected(t));
    }

    void html()
    {
        const MemoryTable t = sample();
        QVERIFY(exportAs(t, 2, "a.htm"));
        bool ok = false;
        QString title;
        const QList<QStringList> rows = htmlRows(file("a.htm"), &title, &ok);
        QVERIFY(ok);
        QCOMPARE(title, t.m_title);
        // The table has one header row and four data rows.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(0), t.m_headers);
        // HTML shows numbers as the grid does, with separators.
        QCOMPARE(rows.at(1).at(2), QString("150,000"));
        // The tags, ampersand and backslash must come back as cell text, so the exporter must have
        // escaped them rather than letting "<b>" become an element.
        QCOMPARE(rows.at(2).at(3), u("<b>굵게</b> & {괄호} \\역사선"));
        // Null cells must still produce td elements, only empty ones, so the columns stay aligned.
        QCOMPARE(rows.at(3), (QStringList{"00003", u("이영희"), "", ""}));
    }

    // RTF read by unrtf, which turns it into HTML (Unicode as character references)
    void rtf()
    {
        const MemoryTable t = sample();
        QVERIFY(exportAs(t, 3, "a.rtf"));
        bool ok = false;
        const QByteArray html =
            run(QStringLiteral("unrtf"), {"--html", "--nopict", file("a.rtf")}, &ok);
        QVERIFY(ok);
        QFile out(file("a.rtf.htm"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(html);
        out.close();
        const QList<QStringList> rows = htmlRows(file("a.rtf.htm"), nullptr, &ok);
        QVERIFY(ok);
        // the cells as the grid shows them: numbers with separators
        QList<QStringList> want{t.m_headers};
        // RTF is compared with t.text(), the grid's display text, so amounts carry separators and
        // null cells are empty.
        for (int r = 0; r < t.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t.columnCount(); ++c)
                cells << t.text(r, c);
            want << cells;
        }
        QCOMPARE(rows, want);
        // the title stands before the table
        QString text = QString::fromUtf8(html.left(html.indexOf("<table")));
        text.remove(QRegularExpression("<[^>]*>"));
        QRegularExpression ref("&#(\\d+);");
        // Each pass turns the first remaining decimal character reference into its character and
        // searches again from the start, until none is left.
        for (auto m = ref.match(text); m.hasMatch(); m = ref.match(text))
            text.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
        // simplified() collapses whitespace, so line breaks that unrtf puts inside the title do
        // not break the match.
        QVERIFY2(text.simplified().contains(t.m_title), qPrintable(text));
    }

    // The result of a real report, through the grid's visible columns in their order.
    void reportResult()
    {
        TestEnv env;
        QVERIFY(env.createData(QDate(2024, 5, 10)));
        QVERIFY(ClubData::fill(env.dm()));
        ReportCatalogue cat(env.dm());
        QVERIFY(cat.OpenAnalyze(101));
        // Naming fields chooses the columns and their order. The headers that come back are the
        // dataset's display labels, not these field names.
        DataSetTable t(*env.dm().QrAnalyze, {"Name", "Gono", "MiPay", "LastDate"},
                       ReportTitle(101));
        QVERIFY(exportAs(t, 4, "report.xls"));
        bool ok = false;
        const QList<QStringList> got = readSheet(file("report.xls"), &ok);
        QVERIFY(ok);
        // One header row and four records are expected.
        QCOMPARE(got.size(), 5);
        QCOMPARE(got.at(0),
                 (QStringList{u("성명"), u("회원번호"), u("미수금액"), u("최종방문일")}));
        // The second record holds the raw amount without separators and the date as plain ISO
        // text.
        QCOMPARE(got.at(2), (QStringList{u("김철수"), "00002", "50000", "2024-05-06"}));
        // every visible column when none is named
        DataSetTable all(*env.dm().QrAnalyze);
        QVERIFY(all.columnCount() > 30);
        for (int c = 0; c < all.columnCount(); ++c)
            QVERIFY(all.header(c) != "No" && all.header(c) != "Memo");
    }

    // Thousands of distinct strings: the shared strings run over many continuation records
    // and strings split across them; the file grows past what 109 FAT sectors address.
    void largeXls()
    {
        MemoryTable t;
        t.m_title = "big";
        t.m_headers = {"text", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8"};
        t.m_numeric = {false, true, true, true, true, true, true, true, true};
        // 65535 data rows plus the header make 65536, the most rows a sheet in the xls format
        // holds.
        const int rows = 65535;
        t.m_rows.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            QVector<QVariant> row{u("회원 %1 가나다라마바사아자차").arg(r)};
            for (int c = 1; c < 9; ++c)
                row << double(r * 10 + c);
            t.m_rows << row;
        }
        QVERIFY(exportAs(t, 4, "big.xls"));
        // 109 × 128 × 512 = 7,143,424 bytes. Each 512-byte FAT sector addresses 128 sectors of 512
        // bytes, and the compound file header lists 109 FAT sectors, so a larger file must be
        // addressed beyond that header list.
        QVERIFY(QFileInfo(file("big.xls")).size() > 109 * 128 * 512);
        bool ok = false;
        const QList<QStringList> got = readSheet(file("big.xls"), &ok);
        QVERIFY(ok);
        QCOMPARE(got.size(), rows + 1);
        // These rows sample the start, the middle and the last row. The last cell of row r is
        // r*10+8, so row 30000 must read "300008".
        for (int r : {0, 1, 455, 456, 457, 30000, rows - 1}) {
            QCOMPARE(got.at(r + 1).at(0), u("회원 %1 가나다라마바사아자차").arg(r));
            QCOMPARE(got.at(r + 1).at(8), QString::number(r * 10 + 8));
        }
        // one row more than the format holds is refused with a message
        t.m_rows << t.m_rows.last();
        XlsExporter x;
        QVERIFY(!x.write(t, file("too-big.xls")));
        QVERIFY(!x.lastError().isEmpty());
        QVERIFY(!QFile::exists(file("too-big.xls")));
    }
    // A text that a spreadsheet would take for a formula gets a leading apostrophe in CSV and
    // text files; numbers, negative ones included, stay numbers.
    void formulaLikeTextsStayText_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("equals") << "=1+2"
                                << "'=1+2";
        QTest::newRow("plus") << "+1+2"
                              << "'+1+2";
        QTest::newRow("minus") << "-1+2"
                               << "'-1+2";
        QTest::newRow("at") << "@SUM(1,2)"
                            << "'@SUM(1,2)";
        QTest::newRow("link") << "=HYPERLINK(\"http://x\",\"y\")"
                              << "'=HYPERLINK(\"http://x\",\"y\")";
        QTest::newRow("negative number") << "-12"
                                         << "-12";
        QTest::newRow("negative amount") << "-5,000"
                                         << "-5,000";
        QTest::newRow("plain text") << u("홍길동") << u("홍길동");
    }
    void formulaLikeTextsStayText()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        MemoryTable t;
        t.m_headers = {u("메모"), u("금액")};
        t.m_numeric = {false, true};
        // The numeric 3000 acts as a control that must stay a number in both files.
        t.m_rows = {{cell, 3000.0}};
        QVERIFY(exportAs(t, 1, "f.csv"));
        QVERIFY(exportAs(t, 0, "f.txt"));
        QFile csv(file("f.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(csv.readAll().mid(3)));
        // value() returns an empty list when the row is missing, so a short file fails the
        // comparison instead of going out of range.
        QCOMPARE(rows.value(1), (QStringList{written, "3000"}));
        QFile txt(file("f.txt"));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        // In the text file the control amount is shown with a separator, as "3,000".
        QCOMPARE(QString::fromUtf8(txt.readAll()).split('\n').value(1), written + "\t3,000");
        // a real spreadsheet reader takes the marked text as text and evaluates nothing;
        // a number stays a number
        bool ok = false;
        const QList<QStringList> sheet = readSheet(file("f.csv"), &ok);
        QVERIFY(ok);
        // ssconvert treats the leading apostrophe as a text marker, so a marked cell reads back as
        // the original text. An unmarked numeric text reads back as a plain number: "-5,000"
        // becomes "-5000".
        const QString expected =
            written.startsWith('\'') ? cell : QString(cell).remove(QLatin1Char(','));
        QCOMPARE(sheet.value(1), (QStringList{expected, "3000"}));
    }
};

// The test runs under QCoreApplication with no GUI, so no display is needed.
QTEST_GUILESS_MAIN(tst_Export)
#include "tst_Export.moc"
