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

class VersionCheck;
class AppContext;
class UserPrompt;

// Software Options: the interface language (applied at once), Internet
// access, the periodic new-version check and a check on demand. OK takes
// the two flags; Cancel leaves them. The language is not part of OK or
// Cancel: it changes as soon as the user confirms it.
class OptionsDialog : public DialogFrame {
    Q_OBJECT
public:
    OptionsDialog(AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);
    ~OptionsDialog() override;

    void applyTexts();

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
    // The dialog takes the size its largest page needs, once, so switching
    // pages or opening it again never moves or resizes it.
    void fixSize();
    void slotClicked(int slot);
    void checkForNewVersion();
    void checkFinished(bool newer);
    void confirm();

    AppContext &m_state;
    UserPrompt &m_prompt;
    LanguagePages m_pages;
    QList<QString> m_slotNames; // language names of the slots shown
    VersionCheck *m_checker = nullptr;

    QStackedWidget *m_pageStack = nullptr;
    QPushButton *m_languageButton = nullptr;
    QPushButton *m_connectionButton = nullptr;
    QLabel *m_selectedLanguageLabel = nullptr;
    QList<QToolButton *> m_slots; // Btn_Lang0..Btn_Lang5
    QLabel *m_pageLabel = nullptr;
    QPushButton *m_previousPageButton = nullptr;
    QPushButton *m_nextPageButton = nullptr;
    QPushButton *m_languageBackButton = nullptr;
    QCheckBox *m_internetCheck = nullptr;
    QCheckBox *m_updateCheckBox = nullptr;
    QPushButton *m_checkNowButton = nullptr;
    QLabel *m_checkResultLink = nullptr;
    QPushButton *m_connectionBackButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace gw
