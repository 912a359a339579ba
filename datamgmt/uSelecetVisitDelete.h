#pragma once

#include <QDialog>

#include <memory>

class Prompter;
class QLineEdit;

namespace Ui {
class TFrmSelecetVisitDelete;
}

// "자료 삭제 ": the period of a bulk command. Both date fields are empty when it opens; a date
// is typed ("YYYY-MM-DD") or picked from the drop-down calendar (F4, Alt+Down or the field's
// button). "적용" closes it with OK once both dates are there, "취소" with Cancel.
class TFrmSelecetVisitDelete : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSelecetVisitDelete(Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmSelecetVisitDelete() override;

    Ui::TFrmSelecetVisitDelete *ui() const { return m_ui.get(); }
    QString startText() const;
    QString endText() const;

    void btnOkClick();
    // the drop-down calendar of a date field
    void dropDown(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFrmSelecetVisitDelete> m_ui;
    Prompter &m_prompter;
};
