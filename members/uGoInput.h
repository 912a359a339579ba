#pragma once

#include "uicommon/DialogRunner.h"
#include "uicommon/RowEditDialog.h"

#include <QDate>

#include <functional>
#include <memory>

class TDm;
class Prompter;
class FieldBinder;
class QLineEdit;

namespace Ui {
class TFrmGoInput;
}

// The member entry form: one Gomast row, new or edited, on four pages. OK ("적용(F9)") saves
// it with the status of its kind and copies the name into the member's history; any other
// way of closing undoes what the form did to the row.
//
// Open it in one of three ways, then show it modally:
//   startNewMember(name)          a new member with the next number (member window)
//   startNewMemberWithNumber(no)  a new member with a number read from a card
//   startEdit()                   the current member
// The resident number is checked and used for sex, birthday and age as it is typed, but only
// its masked form ("YYMMDD-S******") is ever stored.
class TFrmGoInput : public RowEditDialog
{
    Q_OBJECT
public:
    TFrmGoInput(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmGoInput() override;

    Ui::TFrmGoInput *ui() const { return m_ui.get(); }
    void setToday(const QDate &today) { m_today = today; }
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    // false when no row could be started (the message was shown); nothing is appended then
    bool startNewMember(const QString &name);
    bool startNewMemberWithNumber(const QString &gono);
    bool startEdit();

    void btnOkClick();
    void btnGonoEditClick();
    // Enter in the home (or work) zip-code field
    void zipEnter(bool home);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadFromRow();
    bool storeToRow();
    void JunoChange(const QString &text);
    void JunoExit();
    void cbEmChange();
    QString dateBoxText(QLineEdit *box, const QString &loaded) const;

    std::unique_ptr<Ui::TFrmGoInput> m_ui;
    std::unique_ptr<FieldBinder> m_binder;
    TDm &m_dm;
    Prompter &m_prompter;
    QDate m_today = QDate::currentDate();
    DialogRunner m_runDialog;
    bool m_loading = false;
    bool m_shown = false;
    // the three date boxes as loaded: a box left alone writes back exactly what was there
    QString m_loadedBirthDay;
    QString m_loadedStartDate;
    QString m_loadedEndDate;
};
