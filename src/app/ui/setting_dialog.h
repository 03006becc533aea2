#pragma once

#include <QList>
#include <memory>

#include "app/language_pages.h"
#include "app/ui/dialog_frame.h"

class QCheckBox;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace gw {

class Check_Version;
class Comon;
class UserPrompt;

// Software Options: the interface language (applied at once), Internet
// access, the periodic new-version check and a check on demand. OK takes
// the two flags; Cancel leaves them. The language is not part of OK or
// Cancel: it changes as soon as the user confirms it.
class TFSetting : public DialogFrame {
    Q_OBJECT
public:
    TFSetting(Comon &comon, UserPrompt &prompt, QWidget *parent = nullptr);
    ~TFSetting() override;

    void Set_Lang();

public slots:
    void done(int result) override;

signals:
    // A new language was loaded; the windows should re-apply their texts.
    void languageChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum Page { MainPage, LanguagePage, ConnectionPage };

    QWidget *buildMainPage();
    QWidget *buildLanguagePage();
    QWidget *buildConnectionPage();
    void showPage(Page page);
    void openLanguagePage();
    void openConnectionPage();
    void setChecksFromFlags();
    void applyEnablingRule();
    void fillPage();
    void slotClicked(int slot);
    void Btn_Check_UpdateClick();
    void checkFinished(bool newer);
    void Btn_OKClick();

    Comon &m_state;
    UserPrompt &m_prompt;
    LanguagePages m_pages;
    QList<QString> m_slotNames; // language names of the slots shown
    Check_Version *m_checker = nullptr;

    QStackedWidget *P_Pages = nullptr;
    QPushButton *Btn_Language = nullptr;
    QPushButton *Btn_Connection = nullptr;
    QLabel *L_Selected_Language = nullptr;
    QList<QToolButton *> m_slots; // Btn_Lang0..Btn_Lang5
    QLabel *L_Page = nullptr;
    QPushButton *Btn_Prev = nullptr;
    QPushButton *Btn_Next = nullptr;
    QPushButton *Btn_Back_Language = nullptr;
    QCheckBox *CB_Internet = nullptr;
    QCheckBox *CB_Update = nullptr;
    QPushButton *Btn_Check_Update = nullptr;
    QLabel *LL_Check_Update = nullptr;
    QPushButton *Btn_Back_Connection = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace gw
