#pragma once

#include "uicommon/DialogRunner.h"

#include <QDate>
#include <QDialog>
#include <QMap>

#include <functional>
#include <memory>

class Camera;
class DeskDevices;
class PhotoStore;
class SerialPort;

class TDm;
class Prompter;
class DbGrid;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;

namespace Ui {
class TFrmCustomer;
}
namespace CardReader {
struct Caller;
}

// The member management window, hub of the front desk: the member list, the current member's
// card and photo, and the member's history in the lists below (visits, registrations, goods
// sales, coupon sales, daily tickets, locker history), which follow the current member
// through the data module's master links.
//
// Commands of other windows plug in here instead of being written into this window. Every
// command is a Command value with a handler; a command without a handler keeps its button
// (disabled) and its key does nothing:
//
//   win.setCommandHandler(TFrmCustomer::Command::Sale, [&] { ... open the sale dialog ... });
//   TFrmCustomer::setDefaultCommandHandler(Command::Sale, [](TFrmCustomer &w) { ... });
//
// The second form registers for every member window made afterwards (set it once at start-up).
// A handler runs with the busy flag set and works on the current member (DbGomast's current
// row). Keys: Enter = Visit, F2 = Ticket, F3 = Register, F4 = Sale, F5 = Payment, Delete =
// Delete (only while its button is enabled; never for restricted staff). After Register and
// Delete the counts are refreshed; after Camera the photo is shown again. The camera command
// is built in (the photo capture window over camera()); a Camera handler replaces it.
//
// The visit command (Enter, "방문") works by itself when no Visit handler is set: it runs the
// BirthdayGreeting handler, then by the member's kind the Sale handler (general member), the
// PeriodCheckIn handler (period member with valid dates; otherwise the date message) or the
// CouponCheckIn handler, and gives the member list the focus. A Visit handler replaces all of
// that.
//
// The devices at the desk that name a member (the card readers and the caller-ID box) are a
// DeskDevices object of the window, set up at the first activation: a card read admits its
// member or offers the number for registration, a call makes the caller current; what the
// devices cannot do is said in the window's status bar, and the desk goes on by keyboard.
class TFrmCustomer : public QDialog
{
    Q_OBJECT
public:
    enum class Command {
        Visit,            // 방문 / Enter: replaces the built-in visit
        BirthdayGreeting, // first step of the built-in visit
        PeriodCheckIn,    // built-in visit, period member
        CouponCheckIn,    // built-in visit, coupon member
        Register,         // 등록3 / F3
        Payment,          // 입금5 / F5
        Sale,             // 판매4 / F4 (also the visit of a general member)
        Ticket,           // 티켓2 / F2
        Delete,           // 삭제 / Delete
        Camera,           // 캠 on the member card
        SendSms,          // "문자 보내기" in the member list's pop-up menu
        EditRegistration, // 수정 on the registration list (refused for restricted staff)
    };
    using Handler = std::function<void()>;

    TFrmCustomer(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmCustomer() override;

    Ui::TFrmCustomer *ui() const { return m_ui.get(); }
    TDm &dm() const { return m_dm; }
    Prompter &prompter() const { return m_prompter; }

    // ---- plugging in ----
    void setCommandHandler(Command command, Handler handler);
    bool hasCommandHandler(Command command) const { return m_handlers.contains(command); }
    static void setDefaultCommandHandler(Command command,
                                         std::function<void(TFrmCustomer &)> handler);
    // runs a command as its button or key would
    void runCommand(Command command);
    // the second tab, empty until the locker board is put into it
    QWidget *lockerPage() const;
    // raw caller-ID text box on the registration tab (hidden until "성 명" is clicked)
    QPlainTextEdit *callerIdMemo() const;
    // Keys typed into any of the lists go here first (card readers typing like a keyboard);
    // true = the key was used.
    void setKeyFilter(std::function<bool(QKeyEvent *)> filter) { m_keyFilter = std::move(filter); }
    // extra steps of the first activation (ports, locker board) and of closing
    void addActivationStep(Handler step) { m_activationSteps.append(std::move(step)); }
    void addCloseStep(Handler step) { m_closeSteps.append(std::move(step)); }

    // ---- devices ----
    DeskDevices &devices() const { return *m_devices; }
    // how the serial ports are made (real ports by default)
    void setSerialPortFactory(std::function<std::unique_ptr<SerialPort>()> factory);
    SerialPort *readerPort() const;
    SerialPort *callerIdPort() const;
    // the digits typed since the last Enter (reader "KBWedge")
    QString wedgeBuffer() const;
    // the camera of "캠" (the computer's camera by default); the window does not own it
    void setCamera(Camera *camera) { m_camera = camera; }
    Camera &camera();
    QStatusBar *statusBar() const { return m_status; }
    // A member number read from a card: the visit of that member, or the offer to register it.
    void cardNumberRead(const QString &number);

    // ---- state ----
    bool isBusy() const { return m_busy; }
    void setToday(const QDate &today);
    QDate today() const { return m_today; }
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    // the file chosen for "사진"; empty = cancelled (the file dialog by default)
    void setPhotoFilePicker(std::function<QString()> pick) { m_pickPhoto = std::move(pick); }
    // where the member photos are kept (the photo folder on disk by default)
    void setPhotoStore(PhotoStore *store) { m_photos = store; }
    PhotoStore &photoStore();
    // the seller of this copy; the banners show only for one seller
    void setSellerName(const QString &name);
    QMenu *popupMenu() const { return m_popup; }
    int visitListWidth() const;

    // ---- commands ----
    void FormActivate(); // first activation
    void refreshCounts();
    void btnInsertClick();
    void btnEditClick();
    void btnFindClick();
    void btnVisitClick();
    void btnPhotoClick();
    void btnPhotoDelClick();
    void btnClothClick();
    void btnCamClick();
    void sortByNumber();
    void sortByName();
    void markMemberOrder();
    // a new member whose number came from a member card
    void newMemberWithNumber(const QString &gono);
    void applyBannerRule();
    void showPhoto();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Busy;
    bool isList(const QObject *object) const;
    bool isListViewport(const QObject *object) const;
    void showDeviceProblems(const QString &problems);
    void cardReceived(const QString &number);
    void callerIdData(const QString &text);
    void callReported(const CardReader::Caller &caller);
    bool takesReads() const;
    void bringToFront();
    void gridKeyDown(QKeyEvent *event);
    void FormShow();
    void saveLayouts();
    void updateCommandButtons();
    void runHandler(Command command);
    void memberChanged();
    QList<DbGrid *> grids() const;
    DbGrid *focusedGrid() const;

    std::unique_ptr<Ui::TFrmCustomer> m_ui;
    QList<QPair<QWidget *, QString>> m_card; // member card: editor and field
    TDm &m_dm;
    Prompter &m_prompter;
    QMap<Command, Handler> m_handlers;
    std::function<bool(QKeyEvent *)> m_keyFilter;
    QList<Handler> m_activationSteps;
    QList<Handler> m_closeSteps;
    DialogRunner m_runDialog;
    std::function<QString()> m_pickPhoto;
    std::unique_ptr<PhotoStore> m_ownPhotos;
    PhotoStore *m_photos = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_actSms = nullptr;
    QStatusBar *m_status = nullptr;
    DeskDevices *m_devices = nullptr;
    QLabel *m_wedgeLabel = nullptr;
    std::unique_ptr<Camera> m_ownCamera;
    Camera *m_camera = nullptr;
    DbGrid *m_lastGrid = nullptr;
    QDate m_today = QDate::currentDate();
    QString m_todayText; // "YYYY-MM-DD", for the row colours
    QString m_sellerName;
    int m_visitWidth = 300;
    bool m_busy = false;
    bool m_shown = false;
    bool m_activated = false;
};
