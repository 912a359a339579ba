/*
 * Runs the member desk window: a member grid, a card showing the current member's fields and
 * photo, six further lists, and buttons and keys that start commands. Most commands are entries in
 * a Command-to-handler map, filled from process-wide defaults at construction and from
 * setCommandHandler, and a button is enabled only when its handler exists. Commands hold the busy
 * flag while they run, and takesReads consults it before a card read may move the list.
 * DeskDevices delivers card numbers and caller-ID data by signal. The first show restores grid
 * layouts, the first activation opens the devices, and done closes them and saves layouts.
 */
#include "members/uCustomer.h"

#include "base/AppPaths.h"
#include "base/AppSettings.h"
#include "base/IniFile.h"
#include "base/LoginState.h"
#include "base/Prompter.h"
#include "base/Routines.h"
#include "base/SaleInfo.h"
#include "data/uDm.h"
#include "members/CardReader.h"
#include "members/DeskDevices.h"
#include "members/MemberOps.h"
#include "members/uCapture.h"
#include "members/uGoFind.h"
#include "members/uGoInput.h"
#include "platform/Camera.h"
#include "platform/PhotoStore.h"
#include "ui_uCustomer.h"
#include "uicommon/DbGrid.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMovie>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QUrl>

namespace {

const QString kCust = QStringLiteral("CUST");

// A single map for the whole process. Each TFrmCustomer copies it in its constructor, so changes
// made later reach only windows built afterwards.
QMap<TFrmCustomer::Command, std::function<void(TFrmCustomer &)>> &defaultHandlers()
{
    static QMap<TFrmCustomer::Command, std::function<void(TFrmCustomer &)>> handlers;
    return handlers;
}

// Text colour of a member row: general members blue, members whose period is over or whose
// uses are gone red.
class MemberRowDelegate : public QStyledItemDelegate
{
public:
    MemberRowDelegate(TTable *members, const QString *today, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_members(members)
        , m_today(today)
    {
    }

protected:
    // This runs for every painted cell. The four column positions are therefore looked up once,
    // and again only when the table's field count changes.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_columns.isEmpty() || m_fieldCount != m_members->fields().size()) {
            m_fieldCount = int(m_members->fields().size());
            m_columns.clear();
            for (const char *f : {"Gubun", "StartDate", "EndDate", "Jancount"})
                m_columns.append(m_members->fieldIndex(QString::fromLatin1(f)));
        }
        // The tone comes from the painted row's own values, not from the current record, so each
        // row is coloured on its own.
        const QVector<QVariant> row = m_members->rowValues(index.row());
        const MemberOps::RowTone tone = MemberOps::rowTone(
            row.value(m_columns.at(0)).toString(), row.value(m_columns.at(1)).toString(),
            row.value(m_columns.at(2)).toString(), row.value(m_columns.at(3)).toDouble(), *m_today);
        // Any other tone keeps the palette's normal text colour.
        if (tone == MemberOps::RowTone::General)
            option->palette.setColor(QPalette::Text, Qt::blue);
        else if (tone == MemberOps::RowTone::Expired)
            option->palette.setColor(QPalette::Text, Qt::red);
    }

private:
    TTable *m_members;
    // Points at the window's m_todayText, so a later setToday recolours the rows without a new
    // delegate.
    const QString *m_today;
    mutable QList<int> m_columns; // Gubun, StartDate, EndDate, Jancount
    mutable int m_fieldCount = 0;
};

} // namespace

// The busy flag for the length of one command, whatever way it ends.
struct TFrmCustomer::Busy
{
    // The destructor restores the previous value rather than false. Nested holders therefore keep
    // the flag set until the outermost one ends, for example btnEditClick holding one while
    // runCommand takes another.
    explicit Busy(bool &flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    ~Busy() { m_flag = m_was; }
    bool &m_flag;
    bool m_was;
};

TFrmCustomer::TFrmCustomer(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmCustomer>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_runDialog([](QDialog &d) { return d.exec(); })
    , m_pickPhoto([this] { return QFileDialog::getOpenFileName(this, QStringLiteral("사진")); })
    , m_sellerName(SaleInfo::read().Name)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    Ui::TFrmCustomer &u = *m_ui;
    // what the card reader and the caller-ID box cannot do is said here, not in a box that
    // would stop the desk
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("statusDevices"));
    m_status->setSizeGripEnabled(false);
    u.mainLayout->addWidget(m_status);
    // the digits of a card number typed so far (reader "KBWedge"): a number typed by hand is
    // seen before Enter looks it up
    m_wedgeLabel = new QLabel(m_status);
    m_wedgeLabel->setObjectName(QStringLiteral("lblWedge"));
    m_status->addPermanentWidget(m_wedgeLabel);
    m_devices = new DeskDevices(dm, this);
    // An empty digit string clears the label, so no old number stays visible after a read ends.
    connect(m_devices, &DeskDevices::wedgeChanged, this, [this](const QString &digits) {
        m_wedgeLabel->setText(digits.isEmpty() ? QString()
                                               : QStringLiteral("카드 번호: ") + digits);
    });
    connect(m_devices, &DeskDevices::cardTyped, this, &TFrmCustomer::cardNumberRead);
    connect(m_devices, &DeskDevices::cardReceived, this, &TFrmCustomer::cardReceived);
    connect(m_devices, &DeskDevices::problemsChanged, this, &TFrmCustomer::showDeviceProblems);
    connect(m_devices, &DeskDevices::callerIdData, this, &TFrmCustomer::callerIdData);
    connect(m_devices, &DeskDevices::callReported, this, &TFrmCustomer::callReported);

    u.DBGridCust->setDataSet(dm.DbGomast, dm.DsGomast);
    u.DBGridCust->setColumns(
        {"Gono",   "Name",      "NameEng",   "Juno",     "DamdangName", "Gubun",   "BirthDay",
         "bEm",    "yBirthDay", "Sex",       "Nai",      "Post1",       "Juso11",  "Juso12",
         "Tel1",   "HandPhone", "Post2",     "Juso21",   "Juso22",      "Jikup",   "Company",
         "Jikwi",  "Buseo",     "Tel2",      "Fax",      "Chuimi",      "Email",   "Incount",
         "OutPay", "MiPay",     "FirstDate", "LastDate", "StartDate",   "EndDate", "Dmyn",
         "Dmto",   "RacaNo",    "Cloth",     "Status",   "Jancount"});
    // The delegate is parented to the window, so it lives as long as the grid that uses it.
    u.DBGridCust->setItemDelegate(new MemberRowDelegate(dm.DbGomast, &m_todayText, this));
    u.DBGridVisit->setDataSet(dm.DbVisit, dm.DsVisit);
    u.DBGridVisit->setColumns({"InDate", "InTime", "InWeek"});
    u.DBGridRegist->setDataSet(dm.DbRegistry, dm.DsRegistry);
    u.DBGridRegist->setColumns({"ProgramName", "GDate", "StartDate", "EndDate", "ProgramTime",
                                "StartTime", "EndTime", "Outpay", "InPay", "DamdangName", "MiPay",
                                "Week", "PayGubun"});
    u.DBGridSales->setDataSet(dm.DbInout, dm.DsInout);
    u.DBGridSales->setColumns({"Gjong", "GDate", "GWeek", "GTime", "SangCode", "SangPumName",
                               "Danga", "su", "OutPay", "InPay", "MiPay", "PayGubun"});
    u.DBGridCoupone->setDataSet(dm.DbInout3, dm.DsInout3);
    u.DBGridCoupone->setColumns(
        {"GDate", "GWeek", "GTime", "SangPumName", "OutPay", "Cnt", "PayGubun"});
    u.DBGridTicket->setDataSet(dm.DbInout2, dm.DsInout2);
    u.DBGridTicket->setColumns({"GDate", "GWeek", "GTime", "SangPumName", "Danga", "su", "OutPay"});
    u.DBGridLocker->setDataSet(dm.DbRacaUsed, dm.DsRacaUsed);
    u.DBGridLocker->setColumns({"Gubun", "GDate", "RacaNo", "sDate", "eDate", "Pay", "prePay"});
    // Keys from every grid go to gridKeyDown. The filters on each grid and its viewport let
    // eventFilter track which grid has focus, pass keys to the devices, and drop half-typed card
    // digits on a click.
    for (DbGrid *g : grids()) {
        connect(g, &DbGrid::keyPressed, this, &TFrmCustomer::gridKeyDown);
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }
    // Until a grid takes focus, Edit acts on the member list.
    m_lastGrid = u.DBGridCust;

    // the member card
    const std::pair<QWidget *, const char *> card[] = {
        {u.edStartDate, "StartDate"},
        {u.edEndDate, "EndDate"},
        {u.edJancount, "Jancount"},
        {u.edIncount, "Incount"},
        {u.edJuso11, "Juso11"},
        {u.edJuso12, "Juso12"},
        {u.edOutPay, "OutPay"},
        {u.memoMemo, "Memo"},
        {u.edBonusJanPay, "BonusJanPay"},
        {u.edMiPay, "MiPay"},
        {u.edDamdangName, "DamdangName"},
        {u.edTel1, "Tel1"},
        {u.edHandPhone, "HandPhone"},
        {u.edGubun, "Gubun"},
        {u.edRacaNo, "RacaNo"},
        {u.edBirthDay, "BirthDay"},
        {u.edName, "Name"},
        {u.edCloth, "Cloth"},
    };
    // m_card pairs each editor with its field name. memberChanged walks this list on every move of
    // the member cursor.
    for (const auto &c : card)
        m_card.append({c.first, QString::fromLatin1(c.second)});
    connect(dm.DbGomast, &TDataSet::currentChanged, this, &TFrmCustomer::memberChanged);
    u.lblName->installEventFilter(this);
    for (QLabel *b : {u.imgBanner1, u.imgBanner2, u.imgBanner3})
        b->installEventFilter(this);

    // pop-up menu of the member list
    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("회원번호로 정렬"), this, &TFrmCustomer::sortByNumber);
    m_popup->addAction(QStringLiteral("회원 성명으로 정렬"), this, &TFrmCustomer::sortByName);
    m_popup->addSeparator();
    m_actSms = m_popup->addAction(QStringLiteral("문자 보내기"), this,
                                  [this] { runCommand(Command::SendSms); });
    connect(u.DBGridCust, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_ui->DBGridCust->mapToGlobal(pos)); });

    connect(u.btnInsert, &QPushButton::clicked, this, &TFrmCustomer::btnInsertClick);
    connect(u.btnEdit, &QPushButton::clicked, this, &TFrmCustomer::btnEditClick);
    connect(u.btnFind, &QPushButton::clicked, this, &TFrmCustomer::btnFindClick);
    connect(u.btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(u.btnVisit, &QPushButton::clicked, this, &TFrmCustomer::btnVisitClick);
    connect(u.btnDelete, &QPushButton::clicked, this, [this] { runCommand(Command::Delete); });
    connect(u.btnPay, &QPushButton::clicked, this, [this] { runCommand(Command::Payment); });
    connect(u.btnRegist, &QPushButton::clicked, this, [this] { runCommand(Command::Register); });
    connect(u.btnSale, &QPushButton::clicked, this, [this] { runCommand(Command::Sale); });
    connect(u.btnTicket, &QPushButton::clicked, this, [this] { runCommand(Command::Ticket); });
    connect(u.btnCam, &QPushButton::clicked, this, [this] { runCommand(Command::Camera); });
    // The built-in Camera handler is inserted before the defaults are copied below, so a default
    // registered for Camera replaces it.
    m_handlers.insert(Command::Camera, [this] { btnCamClick(); });
    connect(u.btnPhoto, &QPushButton::clicked, this, &TFrmCustomer::btnPhotoClick);
    connect(u.btnPhotoDel, &QPushButton::clicked, this, &TFrmCustomer::btnPhotoDelClick);
    connect(u.btnCloth, &QPushButton::clicked, this, &TFrmCustomer::btnClothClick);
    connect(u.chkCnt, &QCheckBox::clicked, this, &TFrmCustomer::refreshCounts);

    // The bottom panel keeps at least 100 pixels. The third item of the first sheet and the
    // splitter's right pane take any spare space.
    u.pnlBottom->setMinimumHeight(100);
    u.sheet1Layout->setStretch(1, 0);
    u.sheet1Layout->setStretch(2, 1);
    u.splitBottom->setStretchFactor(0, 0);
    u.splitBottom->setStretchFactor(1, 1);

    // Fills m_todayText from the value m_today has at construction, so the row delegate has a date
    // before the first paint.
    setToday(m_today);
    // The defaults are copied once here. Each copy is wrapped so that it receives this window as
    // its argument.
    const auto defaults = defaultHandlers();
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
        auto handler = it.value();
        m_handlers.insert(it.key(), [this, handler] { handler(*this); });
    }
    updateCommandButtons();
    // Draws the card for whatever record is current, before any currentChanged signal arrives.
    memberChanged();
}

TFrmCustomer::~TFrmCustomer() = default;

// ---- plugging in ----

void TFrmCustomer::setCommandHandler(Command command, Handler handler)
{
    // An empty handler removes the command, and its button is disabled again right away.
    if (handler)
        m_handlers.insert(command, std::move(handler));
    else
        m_handlers.remove(command);
    updateCommandButtons();
}

void TFrmCustomer::setDefaultCommandHandler(Command command,
                                            std::function<void(TFrmCustomer &)> handler)
{
    // Changing the defaults does not update buttons; it only affects windows built afterwards.
    if (handler)
        defaultHandlers().insert(command, std::move(handler));
    else
        defaultHandlers().remove(command);
}

QWidget *TFrmCustomer::lockerPage() const
{
    return m_ui->TabSheet2;
}

QPlainTextEdit *TFrmCustomer::callerIdMemo() const
{
    return m_ui->memoCid;
}

void TFrmCustomer::updateCommandButtons()
{
    Ui::TFrmCustomer &u = *m_ui;
    const std::pair<QPushButton *, Command> buttons[] = {
        {u.btnPay, Command::Payment}, {u.btnRegist, Command::Register},
        {u.btnSale, Command::Sale},   {u.btnTicket, Command::Ticket},
        {u.btnCam, Command::Camera},
    };
    for (const auto &b : buttons)
        b.first->setEnabled(hasCommandHandler(b.second));
    // Visit is available when any of the three handlers that btnVisitClick may use exists.
    u.btnVisit->setEnabled(hasCommandHandler(Command::Visit) ||
                           hasCommandHandler(Command::PeriodCheckIn) ||
                           hasCommandHandler(Command::CouponCheckIn));
    // restricted staff never delete (the Delete key follows the button)
    u.btnDelete->setEnabled(hasCommandHandler(Command::Delete) && !Login().restricted());
    m_actSms->setEnabled(hasCommandHandler(Command::SendSms));
}

void TFrmCustomer::runHandler(Command command)
{
    const auto it = m_handlers.constFind(command);
    // An entry that holds an empty function is treated as missing.
    if (it != m_handlers.constEnd() && *it)
        (*it)();
}

void TFrmCustomer::runCommand(Command command)
{
    // Visit goes straight to btnVisitClick, which sets the busy flag itself. Delete follows the
    // button's enabled state, so the Delete key cannot do what the button forbids.
    // EditRegistration is refused for restricted staff, with a message.
    switch (command) {
    case Command::Visit:
        btnVisitClick();
        return;
    case Command::Delete:
        if (!m_ui->btnDelete->isEnabled())
            return;
        break;
    case Command::EditRegistration:
        if (Login().restricted()) {
            m_prompter.info(QStringLiteral("사용할 권한이 없습니다."));
            return;
        }
        break;
    default:
        break;
    }
    if (!hasCommandHandler(command))
        return;
    {
        // The braces end the Busy scope before the refreshes below run.
        Busy busy(m_busy);
        runHandler(command);
    }
    // Registering or deleting can change the member counts, and the Camera command may have stored
    // a new photo.
    if (command == Command::Register || command == Command::Delete)
        refreshCounts();
    if (command == Command::Camera)
        showPhoto();
}

// ---- state ----

void TFrmCustomer::setToday(const QDate &today)
{
    m_today = today;
    m_todayText = DateText(today);
}

void TFrmCustomer::setSellerName(const QString &name)
{
    m_sellerName = name;
    applyBannerRule();
}

int TFrmCustomer::visitListWidth() const
{
    const QList<int> sizes = m_ui->splitBottom->sizes();
    // Before the splitter has any panes, the width read from the settings is returned.
    return sizes.isEmpty() ? m_visitWidth : sizes.first();
}

QList<DbGrid *> TFrmCustomer::grids() const
{
    const Ui::TFrmCustomer &u = *m_ui;
    return {u.DBGridCust,    u.DBGridVisit,  u.DBGridRegist, u.DBGridSales,
            u.DBGridCoupone, u.DBGridTicket, u.DBGridLocker};
}

DbGrid *TFrmCustomer::focusedGrid() const
{
    for (DbGrid *g : grids())
        if (g->hasFocus())
            return g;
    // When no grid has focus, for example after a button click, the grid that last had focus is
    // returned.
    return m_lastGrid;
}

// ---- lifecycle ----

void TFrmCustomer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show. FormActivate guards itself with m_activated, so it
    // also runs once.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    if (!m_activated)
        FormActivate();
}

void TFrmCustomer::FormShow()
{
    const TIniFile ini(AppPaths::settingsFile());
    Ui::TFrmCustomer &u = *m_ui;
    const std::pair<DbGrid *, const char *> layouts[] = {
        {u.DBGridCust, "CUST"},       {u.DBGridRegist, "PROREG"}, {u.DBGridSales, "SALES"},
        {u.DBGridCoupone, "COUPONE"}, {u.DBGridTicket, "TICKET"}, {u.DBGridLocker, "LOCKER"},
    };
    for (const auto &l : layouts)
        l.first->restoreLayout(ini, QString::fromLatin1(l.second));
    markMemberOrder();
    // Cnt defaults to checked and VWidth to 300. A stored width of 5 or less counts as unset.
    u.chkCnt->setChecked(ini.readBool(QStringLiteral("Cnt"), QStringLiteral("0"), true));
    m_visitWidth = ini.readInteger(QStringLiteral("VWidth"), QStringLiteral("0"), 300);
    if (m_visitWidth <= 5)
        m_visitWidth = 300;
    // Before layout the splitter can be narrower than the visit width plus 200. A 0-wide splitter
    // with a width of 300 gets sizes of 300 and 200.
    const int total = qMax(u.splitBottom->width(), m_visitWidth + 200);
    u.splitBottom->setSizes({m_visitWidth, total - m_visitWidth});
}

void TFrmCustomer::FormActivate()
{
    if (m_activated)
        return;
    // Set before anything below runs, so a show during the activation steps does not start the
    // activation again.
    m_activated = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    applyBannerRule();
    // Device settings are read before the ports are opened.
    m_devices->readSettings();
    m_devices->open();
    // The activation steps run in list order, after the devices are open and before the member
    // list takes focus.
    for (const Handler &step : m_activationSteps)
        step();
    m_ui->PageControl1->setCurrentIndex(0);
    m_ui->DBGridCust->setFocus();
    m_lastGrid = m_ui->DBGridCust;
    const bool restricted = Login().restricted();
    updateCommandButtons();
    m_ui->chkCnt->setEnabled(!restricted);
    // Digits typed before activation belong to no card.
    m_devices->dropWedge();
    refreshCounts();
}

bool TFrmCustomer::event(QEvent *event)
{
    const bool r = QDialog::event(event);
    // a port that failed (busy, unplugged) is tried again whenever the desk comes back here;
    // digits typed before the desk went elsewhere belong to no card any more
    if (event->type() == QEvent::WindowActivate && m_activated && !m_busy) {
        m_devices->dropWedge();
        m_devices->open();
    }
    return r;
}

void TFrmCustomer::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The lists below get the page's height less 385 pixels, as far as the member list and
    // card leave room (a fixed height would keep the window from ever getting smaller).
    m_ui->pnlBottom->setMaximumHeight(qMax(100, m_ui->PageControl1->height() - 385));
    // The banner rule depends on the window width, so it is checked again on every resize.
    applyBannerRule();
}

void TFrmCustomer::saveLayouts()
{
    TIniFile ini(AppPaths::settingsFile());
    TIniBatch batch(ini);
    Ui::TFrmCustomer &u = *m_ui;
    const std::pair<DbGrid *, const char *> layouts[] = {
        {u.DBGridCust, "CUST"},       {u.DBGridRegist, "PROREG"}, {u.DBGridSales, "SALES"},
        {u.DBGridCoupone, "COUPONE"}, {u.DBGridTicket, "TICKET"}, {u.DBGridLocker, "LOCKER"},
    };
    for (const auto &l : layouts)
        l.first->saveLayout(ini, QString::fromLatin1(l.second));
    ini.writeBool(QStringLiteral("Cnt"), QStringLiteral("0"), u.chkCnt->isChecked());
    ini.writeInteger(QStringLiteral("VWidth"), QStringLiteral("0"), visitListWidth());
}

void TFrmCustomer::done(int result)
{
    // Devices close and the close steps run before layouts are saved. This happens however the
    // dialog ends: accept, reject, the Close button or Escape.
    m_devices->close();
    for (const Handler &step : m_closeSteps)
        step();
    saveLayouts();
    QDialog::done(result);
}

// ---- views ----

void TFrmCustomer::memberChanged()
{
    // only what changed is redrawn: the card follows every move of the list
    TTable *g = m_dm.DbGomast;
    for (const auto &c : std::as_const(m_card)) {
        QString text;
        // An empty table blanks every editor on the card.
        if (!g->isEmpty()) {
            const TFieldInfo *f = g->fieldInfo(c.second);
            // Number fields that are not null are shown as money text. Null numbers and all other
            // fields are shown as plain text.
            text = f && f->type == Schema::FieldType::Number && !g->isNull(c.second)
                       ? MoneyText(g->num(c.second))
                       : g->text(c.second);
        }
        if (auto *line = qobject_cast<QLineEdit *>(c.first)) {
            // Only changed texts are set, so an unchanged editor keeps its cursor. The cursor is
            // moved to 0 so that long values show their start.
            if (line->text() != text) {
                line->setText(text);
                line->setCursorPosition(0);
            }
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(c.first)) {
            if (memo->toPlainText() != text)
                memo->setPlainText(text);
        }
    }
    showPhoto();
}

void TFrmCustomer::showPhoto()
{
    // The photo is loaded through the photo store from the record's imgpath. An empty table, or a
    // path that yields no image, clears the picture.
    const QImage photo = m_dm.DbGomast->isEmpty()
                             ? QImage()
                             : photoStore().load(m_dm.DbGomast->text(QStringLiteral("imgpath")));
    if (photo.isNull())
        m_ui->imgPhoto->clear();
    else
        m_ui->imgPhoto->setPixmap(QPixmap::fromImage(photo));
}

PhotoStore &TFrmCustomer::photoStore()
{
    // Without an injected store, a FilePhotoStore on the data module's photo folder is made on
    // first use and owned by the window.
    if (!m_photos) {
        m_ownPhotos = std::make_unique<FilePhotoStore>(m_dm.photoFolder());
        m_photos = m_ownPhotos.get();
    }
    return *m_photos;
}

void TFrmCustomer::refreshCounts()
{
    const MemberOps::MemberCounts c =
        MemberOps::countMembers(m_dm, m_ui->chkCnt->isChecked(), m_today);
    m_ui->lblTotal->setText(MemberOps::countText(c.total));
    // When withKinds is false, only the total is shown and the period and coupon labels stay
    // empty.
    m_ui->lblPeriod->setText(c.withKinds ? MemberOps::countText(c.period) : QString());
    m_ui->lblCoupon->setText(c.withKinds ? MemberOps::countText(c.coupon) : QString());
}

void TFrmCustomer::applyBannerRule()
{
    Ui::TFrmCustomer &u = *m_ui;
    // Banners show only for one particular seller name, and only while the window is at least 1024
    // pixels wide.
    const bool show = m_sellerName == QStringLiteral("누리온") && width() >= 1024;
    int n = 1;
    for (QLabel *b : {u.imgBanner1, u.imgBanner2, u.imgBanner3}) {
        // Each banner is loaded at most once: a label that already has a movie or text is left
        // alone. A missing GIF leaves a fixed text in its place.
        if (show && !b->movie() && b->text().isEmpty()) {
            const QString file = AppPaths::inProgram(QStringLiteral("pic/banner%1.gif").arg(n));
            if (QFileInfo(file).isFile())
                b->setMovie(new QMovie(file, QByteArray(), b));
            else
                b->setText(QStringLiteral("공지사항"));
        }
        b->setVisible(show);
        b->setEnabled(show);
        // The animation is stopped while the banner is hidden and started again when it shows.
        if (QMovie *m = b->movie()) {
            if (show)
                m->start();
            else
                m->stop();
        }
        // n follows the banner order, so banner1.gif belongs to the first label, banner2.gif to
        // the second, and so on.
        ++n;
    }
}

// ---- keys and mouse ----

bool TFrmCustomer::eventFilter(QObject *watched, QEvent *event)
{
    Ui::TFrmCustomer &u = *m_ui;
    // Keys reaching a list go to the devices for wedge reading, and a press in a list's viewport
    // drops the half-typed digits. In both cases the event still goes on to the checks below.
    if (event->type() == QEvent::KeyPress && isList(watched))
        m_devices->keyReachesList(static_cast<QKeyEvent *>(event));
    else if (event->type() == QEvent::MouseButtonPress && isListViewport(watched))
        m_devices->dropWedge(); // a click in a list ends a read as well
    if (event->type() == QEvent::FocusIn) {
        // Records which grid got focus last, for focusedGrid and Edit.
        for (DbGrid *g : grids())
            if (watched == g)
                m_lastGrid = g;
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == u.lblName) {
            // A click on the name label shows or hides the caller-ID memo. While the memo is
            // hidden, callerIdData discards incoming text.
            u.memoCid->setVisible(!u.memoCid->isVisible());
        } else if (watched == u.imgBanner1 || watched == u.imgBanner2 || watched == u.imgBanner3) {
            const QString path =
                watched == u.imgBanner1   ? QStringLiteral("/notice/notice_List3_02.asp")
                : watched == u.imgBanner2 ? QStringLiteral("/notice/notice_List3_04.asp")
                                          : QStringLiteral("/notice/notice_List3.asp");
            // Trailing slashes are removed from the base, so that base + path has exactly one
            // slash between them, even when the base ends in several slashes.
            QString base = AppSettings::bannerBase();
            while (base.endsWith(QLatin1Char('/')))
                base.chop(1);
            QDesktopServices::openUrl(QUrl(base + path));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmCustomer::gridKeyDown(QKeyEvent *event)
{
    // An installed key filter sees every list key first. If it returns true, the key is consumed.
    if (m_keyFilter && m_keyFilter(event)) {
        event->accept();
        return;
    }
    // A key with any modifier other than the keypad one is left unhandled here, except Escape.
    if (event->modifiers() & ~(Qt::KeypadModifier)) {
        if (event->key() != Qt::Key_Escape)
            return;
    }
    // The devices may claim the key for a card number being typed, and they see it before the
    // shortcuts below.
    if (m_devices->wedgeKey(event)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Insert:
        btnInsertClick();
        break;
    case Qt::Key_Space:
        btnFindClick();
        break;
    case Qt::Key_Escape:
        reject();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter follows the Visit button's state, so it does nothing when no visit handler exists.
        if (m_ui->btnVisit->isEnabled())
            btnVisitClick();
        break;
    case Qt::Key_F2:
        runCommand(Command::Ticket);
        break;
    case Qt::Key_F3:
        runCommand(Command::Register);
        break;
    case Qt::Key_F4:
        runCommand(Command::Sale);
        break;
    case Qt::Key_F5:
        runCommand(Command::Payment);
        break;
    case Qt::Key_Delete:
        runCommand(Command::Delete);
        break;
    default:
        // Keys not listed here are returned without accept, which leaves the event unhandled here.
        return;
    }
    event->accept();
}

// ---- commands ----

void TFrmCustomer::btnInsertClick()
{
    // The busy flag covers the whole insert, including the name prompt and the form.
    Busy busy(m_busy);
    QString name;
    if (!m_prompter.input(QStringLiteral("신규고객등록"), QStringLiteral("성명을 입력하세요"),
                          name))
        return;
    // If the name already exists, the user is asked; declining ends the insert before the form
    // opens.
    if (MemberOps::locateName(m_dm, name) &&
        !m_prompter.confirm(QStringLiteral("같은 이름이 이미 있습니다.\r\r 등록하시겠습니까?")))
        return;
    {
        TFrmGoInput form(m_dm, m_prompter, this);
        form.setToday(m_today);
        form.setDialogRunner(m_runDialog);
        // The form is run only when startNewMember agrees. The form is destroyed before the counts
        // are refreshed.
        if (form.startNewMember(name))
            m_runDialog(form);
    }
    refreshCounts();
}

void TFrmCustomer::newMemberWithNumber(const QString &gono)
{
    Busy busy(m_busy);
    {
        TFrmGoInput form(m_dm, m_prompter, this);
        form.setToday(m_today);
        form.setDialogRunner(m_runDialog);
        if (form.startNewMemberWithNumber(gono))
            m_runDialog(form);
    }
    refreshCounts();
}

void TFrmCustomer::btnEditClick()
{
    Busy busy(m_busy);
    DbGrid *grid = focusedGrid();
    // Edit acts on the list that had focus last. The member list opens the member form, the
    // registration list runs EditRegistration, and any other list does nothing.
    if (grid == m_ui->DBGridCust) {
        if (m_dm.DbGomast->isEmpty())
            return;
        TFrmGoInput form(m_dm, m_prompter, this);
        form.setToday(m_today);
        form.setDialogRunner(m_runDialog);
        if (form.startEdit())
            m_runDialog(form);
    } else if (grid == m_ui->DBGridRegist) {
        if (m_dm.DbRegistry->isEmpty())
            return;
        runCommand(Command::EditRegistration);
    }
}

void TFrmCustomer::btnFindClick()
{
    Busy busy(m_busy);
    TFrmGoFind find(m_dm, m_prompter, this);
    m_runDialog(find);
    m_ui->DBGridCust->setFocus();
}

void TFrmCustomer::btnVisitClick()
{
    // A Visit handler, when present, replaces the whole routing below.
    if (hasCommandHandler(Command::Visit)) {
        {
            Busy busy(m_busy);
            runHandler(Command::Visit);
        }
        m_ui->DBGridCust->setFocus();
        return;
    }
    {
        Busy busy(m_busy);
        // The birthday greeting handler, if one exists, runs before any routing and even when the
        // table is empty.
        runHandler(Command::BirthdayGreeting);
        TTable *g = m_dm.DbGomast;
        if (!g->isEmpty()) {
            // The route is chosen from Gubun and the period dates. A Nothing route with an empty
            // message ends silently.
            const MemberOps::VisitRoute route = MemberOps::visitRoute(
                g->text(QStringLiteral("Gubun")), g->text(QStringLiteral("StartDate")),
                g->text(QStringLiteral("EndDate")));
            switch (route.target) {
            case MemberOps::VisitRoute::Target::GoodsSale:
                runHandler(Command::Sale);
                break;
            case MemberOps::VisitRoute::Target::PeriodCheckIn:
                runHandler(Command::PeriodCheckIn);
                break;
            case MemberOps::VisitRoute::Target::CouponCheckIn:
                runHandler(Command::CouponCheckIn);
                break;
            case MemberOps::VisitRoute::Target::Nothing:
                if (!route.message.isEmpty())
                    m_prompter.info(route.message);
                break;
            }
        }
    }
    m_ui->DBGridCust->setFocus();
}

void TFrmCustomer::btnPhotoClick()
{
    Busy busy(m_busy);
    TTable *g = m_dm.DbGomast;
    if (g->isEmpty())
        return;
    // A cancelled pick, or no picker at all, ends here without any message.
    const QString file = m_pickPhoto ? m_pickPhoto() : QString();
    if (file.isEmpty())
        return;
    const QString name = MemberOps::photoFileName(g->text(QStringLiteral("Gono")));
    const PhotoStore::Result stored = photoStore().importFile(file, name);
    // An unsupported file is reported as information and any other failure as an error. The
    // record's path is written only after a successful import.
    if (stored.outcome == PhotoStore::Result::Outcome::Unsupported)
        m_prompter.info(stored.message);
    else if (!stored.ok())
        m_prompter.error(stored.message);
    if (stored.ok()) {
        const OpResult r = MemberOps::setPhotoPath(m_dm, name);
        if (!r)
            m_prompter.error(r.message);
    }
    showPhoto();
}

void TFrmCustomer::btnPhotoDelClick()
{
    Busy busy(m_busy);
    if (m_dm.DbGomast->isEmpty())
        return;
    const QString file = MemberOps::photoFile(m_dm);
    // Nothing is asked when the member has no photo file on disk.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    if (!m_prompter.confirm(QStringLiteral("회원의 사진를 삭제합니다.\r\r삭제 할까요?")))
        return;
    const OpResult r = MemberOps::deletePhoto(m_dm);
    if (!r)
        m_prompter.error(r.message);
    showPhoto(); // a photo that could not be deleted stays on the card
}

void TFrmCustomer::btnClothClick()
{
    Busy busy(m_busy);
    const OpResult r = MemberOps::toggleCloth(m_dm);
    if (!r)
        m_prompter.error(r.message);
}

void TFrmCustomer::sortByNumber()
{
    // Switching the index reorders the member list, and the header marker is updated to match.
    m_dm.DbGomast->setIndexName(QStringLiteral("IGono"));
    markMemberOrder();
}

void TFrmCustomer::sortByName()
{
    m_dm.DbGomast->setIndexName(QStringLiteral("IName"));
    markMemberOrder();
}

void TFrmCustomer::markMemberOrder()
{
    // the member list's header marks the order the list is in: by number or by name
    const QString index = m_dm.DbGomast->indexName();
    // Index names are compared without regard to case. Any other index clears the marker.
    if (index.compare(QStringLiteral("IName"), Qt::CaseInsensitive) == 0)
        m_ui->DBGridCust->setSortMarker(QStringLiteral("Name"), Qt::AscendingOrder);
    else if (index.compare(QStringLiteral("IGono"), Qt::CaseInsensitive) == 0)
        m_ui->DBGridCust->setSortMarker(QStringLiteral("Gono"), Qt::AscendingOrder);
    else
        m_ui->DBGridCust->clearSortMarker();
}

// ---- the camera ----

Camera &TFrmCustomer::camera()
{
    if (!m_camera) {
        // Without an injected camera, a MediaCamera is made on first use and owned by the window.
        m_ownCamera = std::make_unique<MediaCamera>();
        m_camera = m_ownCamera.get();
    }
    return *m_camera;
}

void TFrmCustomer::btnCamClick()
{
    if (m_dm.DbGomast->isEmpty())
        return;
    Camera &cam = camera();
    // the device chosen last time; a camera that does not connect leaves the live picture
    // empty, and the capture window says so
    const int device = TIniFile(AppPaths::settingsFile())
                           .readInteger(QStringLiteral("CAMDRV"), QStringLiteral("0"), -1);
    cam.connectDevice(device >= 0 ? device : -1);
    TFrmCapture capture(m_dm, m_prompter, cam, photoStore(), this);
    capture.setDialogRunner(m_runDialog);
    m_runDialog(capture);
}

// ---- the card readers and the caller-ID box ----

bool TFrmCustomer::isList(const QObject *object) const
{
    // Compares the object's identity with each of the seven grids.
    for (DbGrid *g : grids())
        if (object == g)
            return true;
    return false;
}

bool TFrmCustomer::isListViewport(const QObject *object) const
{
    // Compares the object's identity with each grid's viewport, where mouse presses arrive.
    for (DbGrid *g : grids())
        if (object == g->viewport())
            return true;
    return false;
}

void TFrmCustomer::cardNumberRead(const QString &number)
{
    // nothing left of the read (a start position beyond it): no member, and no member
    // without a number either
    if (number.isEmpty())
        return;
    const bool found = MemberOps::selectMember(m_dm, number);
    markMemberOrder(); // the lookup leaves the list in member-number order
    if (found) {
        // A found member runs through the visit routing directly, without checking the Visit
        // button.
        btnVisitClick();
        return;
    }
    bool registerIt = false;
    {
        // The busy flag is held while the question is open, so reads that arrive meanwhile are not
        // taken.
        Busy busy(m_busy);
        registerIt = m_prompter.confirm(CardReader::MsgUnknownNumber);
    }
    if (registerIt)
        newMemberWithNumber(number);
    m_ui->DBGridCust->setFocus();
}

bool TFrmCustomer::takesReads() const
{
    // a command of this window runs (its dialogs are open), or another window of the program
    // is in front: the read is not for this window
    if (m_busy)
        return false;
    // A modal dialog of any other widget refuses the read, and so does another active window.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != this)
        return false;
    const QWidget *active = QApplication::activeWindow();
    // With no active window at all, the read is still taken.
    return !active || active == this;
}

void TFrmCustomer::bringToFront()
{
    // Only the minimised bit is cleared, so a maximised window stays maximised.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void TFrmCustomer::setSerialPortFactory(std::function<std::unique_ptr<SerialPort>()> factory)
{
    m_devices->setSerialPortFactory(std::move(factory));
}

SerialPort *TFrmCustomer::readerPort() const
{
    return m_devices->readerPort();
}

SerialPort *TFrmCustomer::callerIdPort() const
{
    return m_devices->callerIdPort();
}

QString TFrmCustomer::wedgeBuffer() const
{
    return m_devices->wedgeBuffer();
}

void TFrmCustomer::showDeviceProblems(const QString &problems)
{
    if (problems.isEmpty()) {
        m_status->clearMessage();
        return;
    }
    // The problem stays in the status bar until it is cleared, together with a hint naming the
    // Space and Enter keys.
    m_status->showMessage(problems +
                          QStringLiteral(" - 찾기(SPACE)와 방문(ENTER)으로 계속할 수 있습니다."));
}

void TFrmCustomer::cardReceived(const QString &number)
{
    // takesReads is asked before bringToFront, because raising the window could change which
    // window is active.
    const bool takes = takesReads();
    bringToFront();
    if (takes)
        cardNumberRead(number);
}

void TFrmCustomer::callerIdData(const QString &text)
{
    // Text that arrives while the memo is hidden is dropped, not kept for later.
    if (!m_ui->memoCid->isHidden())
        m_ui->memoCid->appendPlainText(text);
}

void TFrmCustomer::callReported(const CardReader::Caller &caller)
{
    if (!caller.message.isEmpty())
        m_status->showMessage(caller.message);
    // The caption shows the caller every time, even while a command runs.
    setWindowTitle(CardReader::callerCaption(caller));
    // while a command runs the list stays where it is; the caption still tells
    if (caller.found && !m_busy) {
        // The found member is selected, which leaves the list in member-number order, and the
        // marker is updated to match.
        MemberOps::selectMember(m_dm, caller.gono);
        markMemberOrder();
        bringToFront();
    }
}
