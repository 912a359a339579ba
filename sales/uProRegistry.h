#pragma once

#include "sales/Registration.h"

#include <QDialog>

#include <memory>

class TDm;
class Prompter;
class PickList;
class KeyNav;
class QLineEdit;

namespace Ui {
class TFrmProRegistry;
}

// The programme registration dialog ("프로그램 등록", or "등록 내용 수정" for an edit) over one
// registration of the current member: programme and trainer from pick lists, the period
// with its proposed end, the daily time window, amount, payment kind, paid and balance.
// "적용" posts the registration with the member's totals in one step; "취소" or closing the
// dialog writes nothing.
class TFrmProRegistry : public QDialog
{
    Q_OBJECT
public:
    TFrmProRegistry(TDm &dm, Prompter &prompter, const RegistryDraft &draft,
                    QWidget *parent = nullptr);
    ~TFrmProRegistry() override;

    Ui::TFrmProRegistry *ui() const { return m_ui.get(); }
    const RegistryDraft &draft() const { return m_draft; }
    void setToday(const QDate &today) { m_today = today; }
    PickList *programList() const { return m_programList; }
    PickList *trainerList() const { return m_trainerList; }

    void btnOkClick();
    void btnCancelClick();
    // Enter in the programme and trainer fields: the pick lists
    void showProgramList();
    void showTrainerList();
    void pickProgramRow();
    void pickTrainerRow();
    void hidePickLists();
    // Enter in the start date, or a date taken from its calendar: the end-date proposal
    void proposeEndDate();
    // Enter in the paid field: balance = amount - paid
    void computeBalance();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadFields();
    void gatherFields();
    void addCalendar(QLineEdit *edit, bool isStart);

    std::unique_ptr<Ui::TFrmProRegistry> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    RegistryDraft m_draft;
    QDate m_today;
    KeyNav *m_nav = nullptr;
    PickList *m_programList = nullptr;
    PickList *m_trainerList = nullptr;
};

// Text of a masked date or time field: empty when nothing was typed into it.
QString maskedFieldText(const QLineEdit *edit);
