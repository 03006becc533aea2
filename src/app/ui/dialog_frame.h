#pragma once

#include <QDialog>
#include <QStyle>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace gw {

class AppContext;
class UserPrompt;

// The look every window of the tool shares: background, font, buttons that
// turn yellow under the mouse and orange while pressed.
QString houseStyleSheet();
QFont houseFont();
void applyHouseStyle(QWidget &window);
// A push button with a picture, as every dialog uses.
QPushButton *makeButton(const QString &objectName, QStyle::StandardPixmap icon, QWidget *parent);
// Moves a top-level window to the centre of its screen.
void centreOnScreen(QWidget &window);

// The shared dialog frame: a title panel (P_Title) with the configurator
// code (m_productCodeLabel) and the dialog's subtitle (m_subtitleLabel), the dialog's own
// controls, and a button panel (P_Button). Opens centred on the screen.
class DialogFrame : public QDialog {
    Q_OBJECT
public:
    enum class TitlePanel { Shown, Hidden };
    DialogFrame(const AppContext &context, const QString &objectName, QWidget *parent = nullptr,
                TitlePanel titlePanel = TitlePanel::Shown);

    // True once the user changed something since the dialog was loaded
    // (dialogs that guard their changes only).
    bool hasChanges() const { return m_changed; }

public slots:
    // Cancel, Esc and the close button: a dialog that guards its changes
    // asks text 971 first when something changed, as Set Communication does.
    void reject() override;

protected:
    QVBoxLayout *body() const { return m_body; }
    QPushButton *addButton(const QString &objectName, QStyle::StandardPixmap icon);
    // Adds the OK and Cancel buttons: OK runs `onOk` and is the default
    // button (Enter in a field means OK, never another button's action),
    // Cancel rejects the dialog.
    void addOkCancelButtons(QPushButton *&ok, QPushButton *&cancel, const std::function<void()> &onOk);
    // Adds "Export CSV…" and "Import CSV…" (exportCsvButton, importCsvButton).
    void addCsvButtons(QPushButton *&exportButton, QPushButton *&importButton);
    void setSubtitle(const QString &text);
    // From now on Cancel, Esc and the close button ask through `prompt`
    // before they drop changes (see reject).
    void guardChanges(UserPrompt &prompt) { m_changePrompt = &prompt; }
    void markChanged() { m_changed = true; }
    void markUnchanged() { m_changed = false; }
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusFirstGrid();

    const AppContext &m_context;
    QLabel *m_productCodeLabel = nullptr;
    QLabel *m_subtitleLabel = nullptr;

private:
    class BodyArea;
    void fitScreen();

    BodyArea *m_bodyArea = nullptr;
    UserPrompt *m_changePrompt = nullptr;
    bool m_changed = false;
    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_buttons = nullptr;
};

} // namespace gw
