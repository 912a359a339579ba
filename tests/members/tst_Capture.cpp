// The photo capture window over a camera that films a test picture, opened by "캠" of the
// member window: the still, the part marked with the mouse, and the JPEG kept as the photo.
#include "members/uCapture.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/LoginState.h"
#include "data/uDm.h"
#include "members/uCustomer.h"
#include "platform/Camera.h"
#include "platform/PhotoStore.h"
#include "support/TestEnv.h"
#include "support/TestPrompter.h"
#include "ui_uCapture.h"
#include "ui_uCustomer.h"

#include <QDir>
#include <QInputDialog>
#include <QMenu>
#include <QTest>

namespace {

struct Drag
{
    QPoint from;
    QPoint to;
};

} // namespace

Q_DECLARE_METATYPE(Drag)

namespace {

// what the clerk does in the capture window
using Clerk = std::function<void(TFrmCapture &)>;

void grab(TFrmCapture &w)
{
    QTest::mouseClick(w.ui()->btnCapture, Qt::LeftButton);
    QTRY_VERIFY(w.ui()->btnSave->isEnabled());
}

void drag(TFrmCapture &w, const Drag &d)
{
    StillFrame *f = w.stillFrame();
    QTest::mousePress(f, Qt::LeftButton, {}, d.from);
    if (d.to != d.from)
        QTest::mouseMove(f, d.to);
    QTest::mouseRelease(f, Qt::LeftButton, {}, d.to);
}

bool near(QRgb a, QRgb b, int tolerance = 12)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The colour the test picture (640 x 480) shows at a pixel of the 320 x 240 still.
QRgb stillColour(int x, int y)
{
    return TestFrameCamera::gradientAt(2 * x, 2 * y, QSize(640, 480));
}

// A photo folder that cannot take the new photo (a full disk).
class FullPhotoStore : public RecordingPhotoStore
{
public:
    Result storeImage(const QImage &, const QString &name) override
    {
        calls << QStringLiteral("store %1").arg(name);
        return {Result::Outcome::Failed, QStringLiteral("사진을 저장할 수 없습니다: %1").arg(name)};
    }
};

// The member window with member 00012 current, the test camera behind "캠", the capture
// window shown and worked by `clerk`.
struct Desk
{
    TestEnv env;
    TestPrompter prompter;
    TDm *dm = nullptr;
    TestFrameCamera camera;
    std::unique_ptr<TFrmCustomer> win;
    int captures = 0;
    int accepted = 0;

    Desk()
    {
        env.createData(QDate(2024, 5, 1));
        dm = &env.dm();
        Login() = LoginState{true, QStringLiteral("직원"), LevelUnrestricted};
        TTable *g = dm->DbGomast;
        g->append();
        g->setText("Gono", "00012");
        g->setText("Name", "김하나");
        g->setText("imgpath", "old.jpg");
        g->post();
    }
    void open(const Clerk &clerk)
    {
        win = std::make_unique<TFrmCustomer>(*dm, prompter);
        win->setCamera(&camera);
        win->setDialogRunner([this, clerk](QDialog &d) {
            auto *capture = qobject_cast<TFrmCapture *>(&d);
            if (!capture)
                return int(QDialog::Rejected);
            ++captures;
            capture->show();
            if (!QTest::qWaitForWindowExposed(capture))
                return int(QDialog::Rejected);
            clerk(*capture);
            capture->hide();
            accepted += capture->result() == QDialog::Accepted;
            return capture->result();
        });
        win->show();
    }
    void cam() { QTest::mouseClick(win->ui()->btnCam, Qt::LeftButton); }
    QString imgpath() const
    {
        TQuery q(dm->Database);
        q.setSql("SELECT imgpath FROM Gomast WHERE Gono = '00012'");
        return q.open() ? q.text("imgpath") : QStringLiteral("?");
    }
    QString photoFile() const { return QDir(dm->photoFolder()).filePath("00012.jpg"); }
};

} // namespace

class tst_Capture : public QObject
{
    Q_OBJECT
private slots:
    // The marked part, without its outline, becomes the member's JPEG, whichever way the
    // mouse went.
    void markedPartBecomesThePhoto_data()
    {
        QTest::addColumn<Drag>("drag");
        QTest::newRow("top-left to bottom-right") << Drag{{120, 80}, {220, 200}};
        QTest::newRow("bottom-right to top-left") << Drag{{220, 200}, {120, 80}};
        QTest::newRow("bottom-left to top-right") << Drag{{120, 200}, {220, 80}};
    }
    void markedPartBecomesThePhoto()
    {
        QFETCH(Drag, drag);
        Desk d;
        TIniFile(AppPaths::settingsFile()).writeInteger("CAMDRV", "0", 1);
        QString liveBeforeGrab;
        d.open([&](TFrmCapture &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("사진 넣기"));
            QVERIFY(!w.ui()->btnSave->isEnabled());
            QTRY_VERIFY(!w.ui()->lblLive->pixmap().isNull()); // the live picture runs
            grab(w);
            QCOMPARE(w.stillFrame()->image().size(), QSize(320, 240));
            ::drag(w, drag);
            QCOMPARE(w.ui()->edWidth->text(), QStringLiteral("100"));
            QCOMPARE(w.ui()->edHeight->text(), QStringLiteral("120"));
            QTest::mouseClick(w.ui()->btnSave, Qt::LeftButton);
        });
        d.cam();
        QCOMPARE(d.captures, 1);
        QCOMPARE(d.accepted, 1);
        QCOMPARE(d.camera.calls.first(), QStringLiteral("connect 1")); // the device kept last
        QCOMPARE(d.imgpath(), QStringLiteral("00012.jpg"));
        QFile file(d.photoFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("\xFF\xD8"));
        const QImage photo(d.photoFile());
        QCOMPARE(photo.size(), QSize(98, 118));
        // the corners of the photo are the pixels just inside the outline
        QVERIFY(near(photo.pixel(0, 0), stillColour(121, 81)));
        QVERIFY(near(photo.pixel(97, 117), stillColour(218, 198)));
        QVERIFY(near(photo.pixel(50, 60), stillColour(171, 141)));
        // the window went: the camera is let go and its device kept
        QVERIFY(!d.camera.isConnected());
        QCOMPARE(TIniFile(AppPaths::settingsFile()).readInteger("CAMDRV", "0", -1), 1);
        QVERIFY(!d.win->ui()->imgPhoto->pixmap().isNull());
        QVERIFY(!d.win->isBusy());
        // the still went through a file of its own, which is gone
        QCOMPARE(QDir::temp().entryList({"fitmora-still-*"}), QStringList());
    }

    // Nothing is saved without a marked part: a click without moving, or a part too small to
    // hold a pixel inside its outline.
    void nothingMarkedSavesNothing_data()
    {
        QTest::addColumn<Drag>("drag");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::newRow("click") << Drag{{50, 50}, {50, 50}} << "0"
                               << "0";
        QTest::newRow("two pixels") << Drag{{50, 50}, {52, 52}} << "2"
                                    << "2";
        QTest::newRow("a line") << Drag{{50, 50}, {150, 51}} << "100"
                                << "1";
    }
    void nothingMarkedSavesNothing()
    {
        QFETCH(Drag, drag);
        Desk d;
        d.open([&](TFrmCapture &w) {
            grab(w);
            ::drag(w, drag);
            QTEST(w.ui()->edWidth->text(), "width");
            QTEST(w.ui()->edHeight->text(), "height");
            QTest::mouseClick(w.ui()->btnSave, Qt::LeftButton);
            QVERIFY(w.isVisible()); // still open
            QTest::mouseClick(w.ui()->btnCancel, Qt::LeftButton);
        });
        d.cam();
        QCOMPARE(d.accepted, 0);
        QCOMPARE(d.imgpath(), QStringLiteral("old.jpg"));
        QVERIFY(!QFile::exists(d.photoFile()));
    }

    void savedTwiceKeepsOneFile()
    {
        Desk d;
        auto clerk = [&](TFrmCapture &w) {
            grab(w);
            ::drag(w, Drag{{10, 10}, {60, 40}});
            QTest::mouseClick(w.ui()->btnSave, Qt::LeftButton);
        };
        d.open(clerk);
        d.cam();
        d.cam();
        QCOMPARE(d.accepted, 2);
        QCOMPARE(QDir(d.dm->photoFolder()).entryList(QDir::Files), QStringList{"00012.jpg"});
        QCOMPARE(QImage(d.photoFile()).size(), QSize(48, 28));
    }

    // Without any camera the window opens and says so; nothing is saved.
    void withoutACamera()
    {
        Desk d;
        d.camera.deviceNames.clear();
        d.open([&](TFrmCapture &w) {
            QCOMPARE(w.ui()->lblLive->text(), QStringLiteral("연결된 카메라가 없습니다."));
            QTest::mouseClick(w.ui()->btnCapture, Qt::LeftButton);
            QCOMPARE(d.prompter.lastText(), QStringLiteral("연결된 카메라가 없습니다."));
            QVERIFY(!w.ui()->btnSave->isEnabled());
            QTest::mouseClick(w.ui()->btnCancel, Qt::LeftButton);
        });
        QVERIFY(d.win->ui()->btnCam->isEnabled());
        d.cam();
        QCOMPARE(d.captures, 1);
        QCOMPARE(d.imgpath(), QStringLiteral("old.jpg"));
        QVERIFY(!QFile::exists(d.photoFile()));
        QVERIFY(!TIniFile(AppPaths::settingsFile()).valueExists("CAMDRV", "0"));
    }

    // A photo that cannot be written keeps the old one: the member's photo name stays, the
    // message is shown, the window stays open.
    void failedSaveKeepsTheOldPhoto()
    {
        Desk d;
        FullPhotoStore full;
        full.photos.insert("old.jpg", QImage(10, 10, QImage::Format_RGB32));
        d.open([&](TFrmCapture &w) {
            grab(w);
            ::drag(w, Drag{{10, 10}, {60, 40}});
            QTest::mouseClick(w.ui()->btnSave, Qt::LeftButton);
            QVERIFY(w.isVisible());
            QCOMPARE(int(d.prompter.shown.last().kind), int(Prompter::Kind::Error));
            QTest::mouseClick(w.ui()->btnCancel, Qt::LeftButton);
        });
        d.win->setPhotoStore(&full);
        d.cam();
        QCOMPARE(full.calls, QStringList{"store 00012.jpg"});
        QCOMPARE(d.imgpath(), QStringLiteral("old.jpg"));
        QVERIFY(full.photos.contains("old.jpg"));
    }

    // The live picture's pop-up menu: another device is chosen and kept.
    void chooseAnotherDevice()
    {
        Desk d;
        QStringList menu;
        d.open([&](TFrmCapture &w) {
            for (QAction *a : w.cameraMenu()->actions())
                menu << a->text();
            w.setDialogRunner([](QDialog &dlg) {
                auto *input = qobject_cast<QInputDialog *>(&dlg);
                if (!input)
                    return int(QDialog::Rejected);
                input->setTextValue(input->comboBoxItems().value(1));
                return int(QDialog::Accepted);
            });
            w.cameraMenu()->actions().last()->trigger();
            QCOMPARE(d.camera.deviceIndex(), 1);
            QTest::mouseClick(w.ui()->btnCancel, Qt::LeftButton);
        });
        d.cam();
        QCOMPARE(menu, (QStringList{"화상 카메라 연결....", "드라이버 설정", "크기 및 형식...",
                                    "압축...", "드라이버 선택 ..."}));
        QCOMPARE(d.camera.calls, (QStringList{"connect -1", "connect 1", "disconnect"}));
        QCOMPARE(TIniFile(AppPaths::settingsFile()).readInteger("CAMDRV", "0", -1), 1);
    }
};

QTEST_MAIN(tst_Capture)
#include "tst_Capture.moc"
