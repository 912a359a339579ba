#pragma once

#include "uicommon/DialogRunner.h"

#include "reports/TMyCollection.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>

class DbGrid;
class Prompter;
class QAction;
class QMenu;
class QPrintPreviewDialog;
class QProgressBar;
class ReportCatalogue;
class TDm;

namespace Ui {
class TFrmAnalyze;
}

// The analysis window: one report's result in a read-only grid, narrowed by range conditions
// on any column, sorted on one column, printed, exported, and the report's send list handed
// to the SMS, e-mail and label windows. Every change of the conditions or of the sort runs
// the report again with the state its launcher left in the catalogue.
//
// The send windows plug in as handlers (per window, or for every window from start-up on):
//   TFrmAnalyze::setDefaultSendHandler(TFrmAnalyze::Send::Email, [](TFrmAnalyze &w) { ... });
// A handler runs after the send list was built into DmQuery with at least one row; without a
// handler the command builds the send list and does nothing more. The SureM handler runs with
// the progress panel shown (progressBar()) and hidden again afterwards.
class TFrmAnalyze : public QDialog
{
    Q_OBJECT
public:
    enum class Send {
        SureM,   // "메세지" button and "슈어엠 문자 보내기"
        Xroshot, // "크로샷 메세지 보내기" (its menu item stays disabled)
        Email,   // "이메일 발송"
        Label,   // "우편라벨 인쇄"
    };
    using SendHandler = std::function<void(TFrmAnalyze &)>;
    // what a send command says while its window is not part of the program yet
    static inline const QString NotAvailableYet = QStringLiteral("아직 사용할 수 없는 기능입니다.");
    // a report that has no send list, and a send list without a member
    static inline const QString NoSendList =
        QStringLiteral("이 보고서에는 보낼 회원 목록이 없습니다.");
    static inline const QString NobodyToSend = QStringLiteral("보낼 회원이 없습니다.");
    // Asks for the export file: false on cancel; the chosen name and type (an index into
    // ExportFormats()).
    using SaveDialog = std::function<bool(QString &fileName, int &typeIndex)>;
    using PreviewRunner = std::function<void(QPrintPreviewDialog &)>;

    TFrmAnalyze(ReportCatalogue &catalogue, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmAnalyze() override;

    Ui::TFrmAnalyze *ui() const { return m_ui.get(); }
    DbGrid *grid() const;
    QProgressBar *progressBar() const;
    ReportCatalogue &catalogue() const { return m_cat; }
    // the conditions, kept in the report state
    TMyCollection &filterList() const;
    QMenu *popupMenu() const { return m_popup; }
    QAction *menuAction(const QString &caption) const;

    static void setDefaultSendHandler(Send command, SendHandler handler);
    void setSendHandler(Send command, SendHandler handler);
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }
    void setPreviewRunner(PreviewRunner runner) { m_runPreview = std::move(runner); }

    // commands
    void menuFillterClick();
    void menuDisFillterClick();
    void menuUpSortClick();
    void menuDownSortClick();
    void menuFieldHideClick();
    void menuFieldViewClick();
    void MenuSureMClick();
    void menuMessageClick();
    void menuSendEmailClick();
    void menuPrnLabelClick();
    void btnMessageClick();
    void btnSaveClick();
    void btnPrintClick();
    // Ctrl+Enter in the member list of report 101
    void editMember();
    // Ctrl+F asks for a text and finds it in the selected column; F3 finds the next one
    void findInGrid(bool askText);

    // the title printed above the grid: the window title, and the period when there is one
    QString printTitle() const;
    // the line printed before the grid, with today's date in place of "%[Today]"
    QString printBeforeText() const;
    // restores the saved grid layout and shows the row count
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormActivate();
    void rerun();
    void rebuildConditionList();
    void sort(bool ascending);
    void runSend(Send command);
    void gridKeyDown(QKeyEvent *event);
    QString layoutSection() const;

    std::unique_ptr<Ui::TFrmAnalyze> m_ui;
    ReportCatalogue &m_cat;
    TDm &m_dm;
    Prompter &m_prompter;
    QMenu *m_popup = nullptr;
    QMenu *m_messageMenu = nullptr;
    QHash<int, SendHandler> m_handlers;
    DialogRunner m_runDialog;
    SaveDialog m_saveDialog;
    PreviewRunner m_runPreview;
    bool m_activated = false;
    QString m_findText;
};
