/*
 * Provides the period dialog. Each date field gets a placeholder, a ten-character limit, a
 * trailing button and this window as its key filter, and all of these open the same drop-down
 * calendar. btnOkClick lets BulkDelete::periodProblem judge the two trimmed texts and accepts only
 * when it returns an empty problem.
 */
#include "datamgmt/uSelecetVisitDelete.h"

#include "base/Prompter.h"
#include "datamgmt/BulkDelete.h"
#include "ui_uSelecetVisitDelete.h"
#include "uicommon/KeyNav.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

TFrmSelecetVisitDelete::TFrmSelecetVisitDelete(Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmSelecetVisitDelete>())
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    KeyNav::install(this);
    for (QLineEdit *field : {m_ui->StartDate, m_ui->EndDate}) {
        field->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
        // Ten characters fit the yyyy-MM-dd form that the calendar writes and reads.
        field->setMaxLength(10);
        QAction *calendar = field->addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                                             QLineEdit::TrailingPosition);
        connect(calendar, &QAction::triggered, this, [this, field] { dropDown(field); });
        // after the key navigation's filter, so that F4 and Alt+Down reach this one first
        field->installEventFilter(this);
    }
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmSelecetVisitDelete::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->StartDate->setFocus();
}

TFrmSelecetVisitDelete::~TFrmSelecetVisitDelete() = default;

QString TFrmSelecetVisitDelete::startText() const
{
    return m_ui->StartDate->text().trimmed();
}

QString TFrmSelecetVisitDelete::endText() const
{
    return m_ui->EndDate->text().trimmed();
}

void TFrmSelecetVisitDelete::btnOkClick()
{
    const QString problem = BulkDelete::periodProblem(startText(), endText());
    if (!problem.isEmpty()) {
        m_prompter.warning(problem);
        (startText().isEmpty() ? m_ui->StartDate : m_ui->EndDate)->setFocus();
        return;
    }
    accept();
}

void TFrmSelecetVisitDelete::dropDown(QLineEdit *field)
{
    auto *calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    // A Qt::Popup window closes on a click outside it, and WA_DeleteOnClose then frees it, so each
    // drop-down builds a new calendar.
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setFirstDayOfWeek(Qt::Sunday);
    // Text that is not a valid yyyy-MM-dd date, such as an empty or partly typed field, opens the
    // calendar on today.
    const QDate typed = QDate::fromString(field->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    calendar->setSelectedDate(typed.isValid() ? typed : QDate::currentDate());
    connect(calendar, &QCalendarWidget::activated, this, [field, calendar](const QDate &d) {
        field->setText(d.toString(QStringLiteral("yyyy-MM-dd")));
        calendar->close();
        field->setFocus();
    });
    // Forwarding clicked to activated lets a single click pick a date as well as a double click or
    // Enter.
    connect(calendar, &QCalendarWidget::clicked, calendar, &QCalendarWidget::activated);
    // The popup is placed just below the field, in screen coordinates.
    calendar->move(field->mapToGlobal(QPoint(0, field->height())));
    calendar->show();
    calendar->setFocus();
}

bool TFrmSelecetVisitDelete::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            // Only the two date fields have this filter, so the cast holds; returning true keeps
            // the key from reaching the field.
            dropDown(static_cast<QLineEdit *>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
