// Mailing labels for a report's send list: "우편라벨 인쇄" of the analysis window opens the label
// window, whose print preview is printed into a PDF and read back with pdftotext.
#include "members/uLabelPrint.h"

#include "app/SendCommands.h"
#include "base/LoginState.h"
#include "data/uDm.h"
#include "platform/Printer.h"
#include "reports/ReportCatalogue.h"
#include "reports/uAnalyze.h"
#include "support/ProgramFonts.h"
#include "support/TestData.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uLabelPrint.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

namespace {

constexpr double kMmPerPt = 25.4 / 72.0;

struct Word
{
    int page; // from 0
    QString text;
    double left, top, right; // millimetres from the paper's top-left corner
};

// the words of every page with their boxes
QList<Word> words(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    QList<Word> out;
    int page = -1;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        // spaces of some fonts come out as U+0001
        QString text = m.captured(4);
        text.replace(QChar(1), QLatin1Char(' '));
        out << Word{page, text, m.captured(1).toDouble() * kMmPerPt,
                    m.captured(2).toDouble() * kMmPerPt, m.captured(3).toDouble() * kMmPerPt};
    }
    return out;
}

// the first word that starts with `text`
const Word *find(const QList<Word> &all, const QString &text)
{
    for (const Word &w : all)
        if (w.text.startsWith(text))
            return &w;
    return nullptr;
}

struct Member
{
    const char *gono;
    const char *name;
    const char *dmto;
    const char *post1, *juso11, *juso12;
    const char *post2, *juso21, *juso22;
};

// clang-format off
const Member kMembers[] = {
    {"00001", "홍길동", "자택", "06236", "서울특별시 강남구 역삼동", "테헤란빌딩 5층",
                               "04524", "서울특별시 중구 명동", "명동빌딩 10층"},
    {"00002", "김직장", "직장", "06237", "서울특별시 강남구 대치동", "집주소 2층",
                               "04525", "서울특별시 종로구 청진동", "회사빌딩 7층"},
    // no work address to send to: only the number and the name
    {"00003", "박빈칸", "직장", "06238", "서울특별시 강남구 개포동", "집 3층", "", "", ""},
    // an address far wider than its 80 mm
    {"00004", "최긴주소", "", "06239",
     "경상북도 울릉군 울릉읍 도동리 독도이사부길 일백이십삼번지 해돋이마을 가나다라마바사아자차카타파하",
     "울릉빌딩", "", "", ""},
};
// clang-format on

bool addMember(TDm &dm, const Member &m)
{
    const auto t = [](const char *text) { return QString::fromUtf8(text); };
    return TestData::addMember(dm, t(m.gono), t(m.name),
                               {{"Dmto", t(m.dmto)},
                                {"Dmyn", t("발송함")},
                                {"Post1", t(m.post1)},
                                {"Juso11", t(m.juso11)},
                                {"Juso12", t(m.juso12)},
                                {"Post2", t(m.post2)},
                                {"Juso21", t(m.juso21)},
                                {"Juso22", t(m.juso22)},
                                {"Gubun", t("기간회원")}});
}

// The label window as the analysis window of report 101 opens it; `clerk` works it.
struct Desk
{
    TestEnv env;
    TestPrompter prompter;
    TDm *dm = nullptr;
    int labelWindows = 0;

    Desk()
    {
        env.createData(QDate(2024, 5, 1));
        dm = &env.dm();
        Login() = LoginState{true, QStringLiteral("직원"), LevelUnrestricted};
    }
    ~Desk() { TFrmAnalyze::setDefaultSendHandler(TFrmAnalyze::Send::Label, {}); }
    void print(const std::function<void(TFrmLabelPrint &)> &clerk)
    {
        InstallReportSendCommands(prompter, [&](QDialog &d) {
            auto *labels = qobject_cast<TFrmLabelPrint *>(&d);
            if (!labels)
                return int(QDialog::Rejected);
            ++labelWindows;
            labels->show();
            clerk(*labels);
            return int(QDialog::Rejected);
        });
        ReportCatalogue cat(*dm);
        cat.setToday(QDate(2024, 5, 1));
        cat.AnalyzeCode = 101;
        QVERIFY(cat.OpenAnalyze(101));
        TFrmAnalyze analyze(cat, prompter);
        analyze.show();
        analyze.menuPrnLabelClick();
    }
};

// Prints the labels the way the preview's print button does, into `pdf`.
void printFromPreview(TFrmLabelPrint &w, const QString &pdf)
{
    w.setPreviewRunner([pdf](QPrintPreviewDialog &preview) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        emit preview.paintRequested(&printer);
    });
    QTest::mouseClick(w.ui()->btnPrint, Qt::LeftButton);
}

void typeBlanks(TFrmLabelPrint &w, const QString &count)
{
    QSpinBox *box = w.ui()->edBlank;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, count);
}

} // namespace

class tst_LabelPrint : public QObject
{
    Q_OBJECT
private slots:
    // Blank labels first, then the members down the first column and on into the second and
    // onto the next sheet; each item where the sheet's layout puts it.
    void labelsOnTheSheet()
    {
        Desk d;
        for (const Member &m : kMembers)
            QVERIFY(addMember(*d.dm, m));
        // ten more members, so that the labels run into the second column and the next sheet
        for (int i = 5; i <= 14; ++i) {
            const QByteArray no = QByteArray::number(i).rightJustified(5, '0');
            const QByteArray name = "회원" + QByteArray::number(i);
            const QByteArray post = "0700" + QByteArray::number(i).rightJustified(2, '0');
            QVERIFY(addMember(
                *d.dm, Member{no, name, "자택", post, "부산광역시 해운대구 우동", "", "", "", ""}));
        }
        const QString pdf = d.env.path("labels.pdf");
        int rows = 0;
        d.print([&](TFrmLabelPrint &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("DM 라벨 출력"));
            QCOMPARE(w.ui()->edBlank->value(), 0);
            typeBlanks(w, "3");
            printFromPreview(w, pdf);
            printFromPreview(w, pdf); // printed twice: the same labels, not more
            rows = int(w.labelRows().size());
            QCOMPARE(w.ui()->pbRows->value(), 14);
            QCOMPARE(w.ui()->pbBlank->value(), 3);
        });
        QCOMPARE(d.labelWindows, 1);
        QCOMPARE(rows, 3 + 14);
        QVERIFY(!d.dm->DmQuery->isActive()); // the send list is closed with the window

        const QList<Word> all = words(pdf);
        QVERIFY2(!all.isEmpty(), "pdftotext read nothing");
        // the send list is in zip-code order; label 4 (the first after the blanks) is the
        // fourth of the first column
        struct Expect
        {
            QString text;
            int page;
            double left; // of the label
            double top;
            double itemLeft;
            double itemTop;
            bool right; // right-aligned: itemLeft is the right edge
        };
        const double row3 = 16 + 3 * 33.9;
        const double col2 = 5 + 101.5;
        const QList<Expect> expected = {
            {"서울특별시 강남구 역삼동", 0, 5, row3, 10.0, 3.4, false},
            {"테헤란빌딩", 0, 5, row3, 10.0, 9.9, false},
            {"00001", 0, 5, row3, 10.1, 17.2, false},
            {"홍길동", 0, 5, row3, 39.5 + 34.0, 17.0, true},
            {"님 귀하", 0, 5, row3, 74.8, 17.2, false},
            {"06236", 0, 5, row3, 52.0 + 35.6, 23.0, true},
            // the work address for "직장"
            {"서울특별시 종로구 청진동", 0, 5, row3 + 33.9, 10.0, 3.4, false},
            {"04525", 0, 5, row3 + 33.9, 52.0 + 35.6, 23.0, true},
            // the ninth label heads the second column, the seventeenth the next sheet
            {"00006", 0, col2, 16, 10.1, 17.2, false},
            {"00014", 1, 5, 16, 10.1, 17.2, false},
        };
        for (const Expect &e : expected) {
            // the word of that text nearest to where the item belongs
            const Word *best = nullptr;
            double bestDistance = 1e9;
            for (const Word &w : all) {
                if (w.page != e.page || !w.text.startsWith(e.text))
                    continue;
                const double x = e.right ? w.right : w.left;
                const double distance =
                    qMax(qAbs(x - (e.left + e.itemLeft)), qAbs(w.top - (e.top + e.itemTop)));
                if (distance < bestDistance) {
                    best = &w;
                    bestDistance = distance;
                }
            }
            QVERIFY2(best, qPrintable(e.text));
            QVERIFY2(bestDistance <= 0.5, qPrintable(QStringLiteral("%1: at %2, %3 mm")
                                                         .arg(e.text)
                                                         .arg(e.right ? best->right : best->left)
                                                         .arg(best->top)));
        }
        // the three blank labels print nothing at all
        for (const Word &w : all)
            QVERIFY2(w.page > 0 || w.left > col2 || w.top > row3 - 0.5, qPrintable(w.text));
        // no home address for the member who gets mail at work
        QVERIFY(!find(all, "서울특별시 강남구 대치동"));
        // a member with no work address: the number and the name, nothing on the address lines
        const Word *blankWork = find(all, "00003");
        QVERIFY(blankWork);
        const QRectF addressLines(blankWork->left - 10.1, blankWork->top - 17.2, 101.5, 16);
        for (const Word &w : all)
            if (w.page == blankWork->page && addressLines.contains(w.left, w.top))
                QFAIL(qPrintable("an address on the label without one: " + w.text));
        // a long address is cut at its box, never into the next label
        const Word *longLine = find(all, "경상북도");
        QVERIFY(longLine);
        double right = 0;
        for (const Word &w : all)
            if (w.page == longLine->page && qAbs(w.top - longLine->top) < 0.5 &&
                w.left < longLine->left + 90)
                right = qMax(right, w.right);
        QVERIFY2(right <= 5 + 10 + 80 + 0.5, qPrintable(QString::number(right)));
        QVERIFY(right > 5 + 10 + 60); // cut, not dropped
    }

    // The items of a label as the label window draws them, cut to their boxes.
    void itemsOfALabel()
    {
        RecordingPrinter printer;
        MailLabels::LabelRow row;
        row.cardno = "00012";
        row.gname = "김하나";
        row.juso1 = QString(60, QChar(u'가'));
        row.juso2 = "둘째 줄";
        row.zipcode = "12345";
        QVERIFY(TFrmLabelPrint::printLabels(printer, {MailLabels::blankLabel(), row}));
        QCOMPARE(printer.page.paperMm, QSizeF(210, 297));
        QCOMPARE(printer.page.marginsMm, QMarginsF(5, 16, 2, 8));
        QStringList texts = printer.texts();
        QCOMPARE(texts.size(), 6);                        // the blank label draws nothing
        QCOMPARE(texts.at(0), QString(40, QChar(u'가'))); // 80 mm at 2 mm a character
        QCOMPARE(texts.mid(1), (QStringList{"둘째 줄", "00012", "김하나", "님 귀하 ", "12345"}));
        QList<RecordingPrinter::Op> drawn;
        for (const auto &op : printer.ops)
            if (op.kind == RecordingPrinter::Op::Kind::Text)
                drawn << op;
        // the second label of the first column
        QCOMPARE(drawn.at(0).box.topLeft(), QPointF(15.0, 16 + 33.9 + 3.4));
        QCOMPARE(drawn.at(3).font.bold, true);
        QVERIFY(drawn.at(3).align & Qt::AlignRight);
        QCOMPARE(drawn.at(5).font.pointSize, 17 * 0.75);
        QCOMPARE(drawn.at(2).font.pointSize, 11 * 0.75);
        QCOMPARE(drawn.at(0).font.family, QStringLiteral("굴림"));
    }
};

FIT_TEST_MAIN_WITH_PROGRAM_FONTS(tst_LabelPrint)

#include "tst_LabelPrint.moc"
