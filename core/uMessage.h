#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class TDm;

namespace Ui {
class TFrmMessage;
}

// The birthday greeting: a small borderless window with a picture, two lines of bold green
// text and the button "닫기". It closes on "닫기", on a click on the picture, or on Esc.
class TFrmMessage : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmMessage(QWidget *parent = nullptr);
    ~TFrmMessage() override;

    Ui::TFrmMessage *ui() const { return m_ui.get(); }
    void setLines(const QString &line1, const QString &line2);
    void btnCloseClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFrmMessage> m_ui;
};

// Greets the current member of DbGomast when this year's birthday lies within the Setup's
// BirthChk days of today: shows TFrmMessage modally and returns once it is closed. True when
// the greeting was shown.
bool ShowBirthdayGreeting(TDm &dm, QWidget *parent, const QDate &today = QDate::currentDate());
