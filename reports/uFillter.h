#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFrmFillter;
}

// The condition dialog of the analysis window: a start and an end bound. In either edit,
// Enter and the Down arrow move to the next control, the Up arrow to the previous one.
class TFrmFillter : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmFillter(QWidget *parent = nullptr);
    ~TFrmFillter() override;

    Ui::TFrmFillter *ui() const { return m_ui.get(); }
    QString startText() const;
    QString endText() const;

private:
    std::unique_ptr<Ui::TFrmFillter> m_ui;
};
