#pragma once

#include <QList>
#include <QMap>
#include <memory>

#include "app/ui/dialog_frame.h"
#include "comm/comm_form.h"
#include "comm/comm_parameters.h"
#include "comm/secret_store.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace gw {

class UserPrompt;

// Set Communication: edits the project's pargen.xml. The groups are those of
// the variant; the checks and the file belong to CommParameters.
class CommunicationDialog : public DialogFrame {
    Q_OBJECT
public:
    CommunicationDialog(const AppContext &context, UserPrompt &prompt, SecretStore secrets, QWidget *parent = nullptr);
    ~CommunicationDialog() override;

    // Loads the project's file into the fields. A file that cannot be read
    // is reported and false is returned: the dialog must not open.
    bool load();
    void applyTexts();
    bool isModified() const { return m_modified; }

public slots:
    void reject() override; // Cancel, Esc: asks before dropping changes

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding;
    class Builder;

    void confirm();
    void updateGroupVisibility();
    QString shownValue(const QString &element) const;
    void fillFields();
    void readFields(CommParameters &parameters) const;
    void markModified();

    UserPrompt &m_prompt;
    SecretStore m_secrets;
    CommParameters m_parameters;
    QList<Binding> m_bindings;
    QList<std::pair<int, QWidget *>> m_texts;   // language text index → control
    QMap<QLineEdit *, QLineEdit *> m_nextOctet; // the "." key moves along these chains
    QList<QLineEdit *> m_octets;                // "." is never typed into these
    QMap<QString, QGroupBox *> m_groups;
    QList<std::pair<QWidget *, FieldCondition>> m_conditional; // groups and parts shown while it holds
    QList<std::pair<QGroupBox *, CommGroup>> m_retitled;       // groups whose title follows the values
    QLabel *m_descLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_modified = false;
    bool m_filling = false;
};

} // namespace gw
