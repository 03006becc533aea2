/*
 * Turns a table of field descriptions into a dialog, brings the values of pargen.xml into its
 * controls and, on OK, checks them and writes them back. Each control built for an element leaves
 * a binding, and filling, reading and the visibility conditions all work through that one list.
 * Captions and choice lists are put in by a separate pass, which has to run before values are
 * loaded because a choice is selected by its index in the filled list. A flag tracks unsaved edits
 * and is left alone while the code itself fills the controls.
 */
#include "comm/ui/communication_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/user_prompt.h"
#include "comm/comm_checks.h"
#include "comm/comm_form.h"
#include "app/ui/text_field.h"

namespace gw {

// One control and the pargen.xml element it edits.
struct CommunicationDialog::Binding {
    // Exactly one of the four pointers is set. The loops over the bindings test edit, combo, check
    // and text in turn, and shownValue() takes text for granted once the other three are null, so
    // a new kind of control needs a branch in each of them.
    QString element;
    QLineEdit *edit = nullptr;
    QComboBox *combo = nullptr;
    QCheckBox *check = nullptr;
    TextField *text = nullptr;
};

// Builds the groups of the variant's table into the dialog, row by row.
class CommunicationDialog::Builder {
public:
    Builder(CommunicationDialog &dialog) : d(dialog) {}

    // The group and its fields; the address fields of a group form one
    // chain along which "." moves.
    QGroupBox *build(const CommGroup &g)
    {
        m_group = new QGroupBox(&d);
        m_group->setObjectName(g.objectName);
        m_form = new QFormLayout(m_group);
        m_form->setLabelAlignment(Qt::AlignRight);
        d.m_groups.insert(g.objectName, m_group);
        // A title that follows the values wins over a language text, which wins over the fixed
        // title. The group description is copied into the list, so it can be evaluated after the
        // table is gone.
        if (g.alternateWhen)
            d.m_retitled << std::pair{m_group, g};
        else if (g.titleText >= 0)
            d.m_texts << std::pair{g.titleText, static_cast<QWidget *>(m_group)};
        else
            m_group->setTitle(g.title);
        if (g.shownWhen)
            d.m_conditional << std::pair{static_cast<QWidget *>(m_group), *g.shownWhen};
        // The chain runs through all address fields of the group, so "." in the last octet of one
        // address leads to the first of the next: two addresses give eight edits and seven links,
        // and the eighth has no successor.
        QList<QLineEdit *> chain;
        QString section;
        for (const CommField &f : g.fields) {
            if (f.section != section)
                enterSection(f, section);
            chain += add(f);
        }
        if (!section.isEmpty())
            m_form = m_outerForm;
        for (qsizetype i = 0; i + 1 < chain.size(); ++i)
            d.m_nextOctet.insert(chain[i], chain[i + 1]);
        return m_group;
    }

private:
    // The rows of a part of the group go into one widget that is hidden as
    // a whole while its condition does not hold.
    void enterSection(const CommField &f, QString &section)
    {
        // The form goes back to the group before a new part opens; otherwise the second part would
        // become a row inside the first and vanish with it.
        if (!section.isEmpty())
            m_form = m_outerForm;
        section = f.section;
        if (section.isEmpty())
            return;
        auto *part = new QWidget(m_group);
        part->setObjectName(section);
        m_outerForm = m_form;
        m_outerForm->addRow(part);
        m_form = new QFormLayout(part);
        m_form->setContentsMargins(0, 0, 0, 0);
        m_form->setLabelAlignment(Qt::AlignRight);
        // The condition is taken from the field that opens the part; those of the fields after it
        // in the same section are not looked at.
        if (f.shownWhen)
            d.m_conditional << std::pair{part, *f.shownWhen};
    }

    // One field; the octets of an address, for the chain.
    QList<QLineEdit *> add(const CommField &f)
    {
        // A gate is a check box with an element of its own that stands in the label column, so the
        // row shows the gate's caption instead of the field's.
        QCheckBox *gate = f.gateElement.isEmpty() ? nullptr : check(f.gateObjectName, f.gateCaptionText, f.gateElement);
        QWidget *control = nullptr;
        QList<QLineEdit *> octetEdits;
        switch (f.kind) {
        case FieldKind::Number:
            control = number(f);
            break;
        case FieldKind::LowerCaseText:
            control = lowerCaseText(f);
            break;
        case FieldKind::Masked:
            control = lineEdit(f.objectName, f.element);
            // The echo mode changes the display alone: text() still returns the real characters,
            // so reading and saving need no special case.
            static_cast<QLineEdit *>(control)->setEchoMode(QLineEdit::Password);
            break;
        case FieldKind::MultiLine:
            control = multiLine(f);
            break;
        case FieldKind::Choice:
            control = choice(f);
            break;
        case FieldKind::Check:
            m_form->addRow(QString(), check(f.objectName, f.captionText, f.element));
            return {};
        case FieldKind::Address:
            control = octets(f, octetEdits);
            break;
        case FieldKind::Note:
            auto *note = new QLabel(m_group);
            d.m_texts << std::pair{f.captionText, static_cast<QWidget *>(note)};
            m_form->addRow(note);
            return {};
        }
        if (gate)
            m_form->addRow(gate, control);
        else
            row(f, control);
        return octetEdits;
    }

    QLineEdit *number(const CommField &f)
    {
        QLineEdit *edit = lineEdit(f.objectName, f.element);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
        edit->setMaxLength(f.maxLength);
        edit->setReadOnly(f.readOnly);
        return edit;
    }

    QLineEdit *lowerCaseText(const CommField &f)
    {
        QLineEdit *edit = lineEdit(f.objectName, f.element);
        edit->setMaxLength(f.maxLength);
        // textEdited comes from typing, not from setText(), so the correction does not trigger
        // itself. setText() moves the cursor to the end: after a "B" typed into "ac" the cursor is
        // at 2, would jump to 3 and is put back, leaving "abc" with the cursor behind the b.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
            if (text != text.toLower()) {
                const int cursor = edit->cursorPosition();
                edit->setText(text.toLower());
                edit->setCursorPosition(cursor);
            }
        });
        return edit;
    }

    // A key or certificate: one line with its summary, the whole text in an
    // editor of its own.
    TextField *multiLine(const CommField &f)
    {
        const QString title = f.captionText >= 0 ? d.m_context.text(f.captionText).trimmed() : f.caption;
        auto *text = new TextField(f.objectName, title, d.m_prompt, m_group);
        QObject::connect(text, &TextField::textChanged, &d, &CommunicationDialog::markModified);
        d.m_bindings << Binding{f.element, nullptr, nullptr, nullptr, text};
        return text;
    }

    QComboBox *choice(const CommField &f)
    {
        auto *combo = new QComboBox(m_group);
        combo->setObjectName(f.objectName);
        // The number of the list travels with the control, because the combo is created empty and
        // applyTexts() needs to know which entries to put in.
        combo->setProperty("choiceList", static_cast<int>(f.list));
        // activated is sent for a choice by the user and not for setCurrentIndex(), so filling the
        // fields does not reach these slots and load() has to update the visibility itself.
        QObject::connect(combo, &QComboBox::activated, &d, &CommunicationDialog::markModified);
        QObject::connect(combo, &QComboBox::activated, &d, &CommunicationDialog::updateGroupVisibility);
        d.m_bindings << Binding{f.element, nullptr, combo};
        return combo;
    }

    QCheckBox *check(const QString &name, int captionText, const QString &element)
    {
        auto *box = new QCheckBox(m_group);
        box->setObjectName(name);
        QObject::connect(box, &QCheckBox::clicked, &d, &CommunicationDialog::markModified);
        QObject::connect(box, &QCheckBox::clicked, &d, &CommunicationDialog::updateGroupVisibility);
        d.m_bindings << Binding{element, nullptr, nullptr, box};
        d.m_texts << std::pair{captionText, static_cast<QWidget *>(box)};
        return box;
    }

    // Four octet fields "<objectName>1".."<objectName>4" in one row.
    QWidget *octets(const CommField &f, QList<QLineEdit *> &edits)
    {
        auto *holder = new QWidget(m_group);
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        const QStringList elements = f.elements();
        for (int i = 0; i < elements.size(); ++i) {
            QLineEdit *edit = lineEdit(f.objectName + QString::number(i + 1), elements[i]);
            // Up to three digits, so 999 can be typed and a field can be empty; the pattern limits
            // the length, not the value.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edit));
            edit->setMaxLength(3);
            edit->setFixedWidth(44);
            edit->setAlignment(Qt::AlignRight);
            edit->setParent(holder);
            // The filter and the list belong together: the filter brings the key presses to the
            // dialog, and eventFilter() swallows "." for edits in m_octets alone.
            edit->installEventFilter(&d);
            d.m_octets << edit;
            line->addWidget(edit);
            edits << edit;
        }
        line->addStretch(1);
        return holder;
    }

    QLineEdit *lineEdit(const QString &name, const QString &element)
    {
        auto *edit = new QLineEdit(m_group);
        edit->setObjectName(name);
        QObject::connect(edit, &QLineEdit::textEdited, &d, &CommunicationDialog::markModified);
        d.m_bindings << Binding{element, edit};
        return edit;
    }

    void row(const CommField &f, QWidget *field)
    {
        auto *l = new QLabel(m_group);
        l->setBuddy(field);
        if (f.captionText >= 0)
            d.m_texts << std::pair{f.captionText, static_cast<QWidget *>(l)};
        else
            l->setText(f.caption);
        m_form->addRow(l, field);
    }

    CommunicationDialog &d;
    QGroupBox *m_group = nullptr;
    QFormLayout *m_form = nullptr;
    QFormLayout *m_outerForm = nullptr;
};

namespace {

// The type is found at run time; a widget of another class is left unchanged without notice.
void setCaption(QWidget *w, const QString &text)
{
    if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setTitle(text);
    else if (auto *box = qobject_cast<QCheckBox *>(w))
        box->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
}

} // namespace

CommunicationDialog::CommunicationDialog(const AppContext &context, UserPrompt &prompt, SecretStore secrets,
                                         QWidget *parent)
    : DialogFrame(context, QStringLiteral("communicationDialog"), parent),
      m_prompt(prompt),
      m_secrets(std::move(secrets)),
      m_parameters(context.variant)
{
    // No close box: OK and Cancel are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Builder b(*this);
    QList<QGroupBox *> order;
    for (const CommGroup &group : commForm(context.variant))
        order << b.build(group);
    for (QGroupBox *group : order)
        body()->addWidget(group);
    body()->addStretch(1);

    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    m_okButton->setDefault(true);
    setMinimumWidth(440);
    // applyTexts() uses both buttons, so they must exist by now. It also fills the choice lists,
    // which moves their index from -1 to 0 before updateGroupVisibility() judges the conditions by
    // it.
    applyTexts();
    updateGroupVisibility();
}

// Defined here because destroying the list of Binding needs the complete type, which the header
// only declares.
CommunicationDialog::~CommunicationDialog() = default;

void CommunicationDialog::applyTexts()
{
    setWindowTitle(m_context.text(35));
    setSubtitle(m_context.text(36));
    for (const auto &[index, widget] : m_texts)
        setCaption(widget, m_context.text(index));
    m_okButton->setText(m_context.text(25));
    m_cancelButton->setText(m_context.text(26));
    // Choice lists are refilled with the current texts, keeping the codes.
    const bool filling = m_filling;
    // The former value is put back at the end rather than false, so a call made during another
    // filling does not end that one early.
    m_filling = true;
    for (const Binding &b : m_bindings) {
        if (!b.combo)
            continue;
        // clear() drops the selection, so the index is saved first: code 2 is selected again in
        // the new list, and -1 from a list never filled becomes 0.
        const int code = b.combo->currentIndex();
        b.combo->clear();
        b.combo->addItems(
            choiceEntries(static_cast<ChoiceList>(b.combo->property("choiceList").toInt()), m_context.language));
        b.combo->setCurrentIndex(code < 0 ? 0 : code);
    }
    m_filling = filling;
}

bool CommunicationDialog::load()
{
    const CommLoad loaded = loadCommParameters(m_context.files.commParameters, m_context.variant, m_secrets);
    if (!loaded.result) {
        m_prompt.error(loaded.result.message);
        return false;
    }
    m_parameters = loaded.parameters;
    fillFields();
    // The order matters: the conditions look at the controls, so these are filled first, and the
    // flag is cleared once nothing more is written to them.
    updateGroupVisibility();
    m_modified = false;
    if (!loaded.problems.isEmpty())
        m_prompt.warning(QStringLiteral("pargen.xml holds values that cannot be compiled as they stand (a "
                                        "choice the list lacks is shown as its default); OK saves what the dialog "
                                        "shows:\n\n")
                         + loaded.problems.join(u'\n'));
    return true;
}

void CommunicationDialog::fillFields()
{
    m_filling = true;
    for (const Binding &b : m_bindings) {
        const QString value = m_parameters.value(b.element);
        if (b.edit)
            b.edit->setText(value);
        else if (b.combo)
            b.combo->setCurrentIndex(m_parameters.choice(b.element));
        else if (b.check)
            b.check->setChecked(m_parameters.flag(b.element));
        else if (b.text)
            b.text->setText(value);
    }
    m_filling = false;
}

// Every bound control is read, hidden ones included, so values in a group that is not shown are
// kept. A choice is stored by its index, not its text.
void CommunicationDialog::readFields(CommParameters &parameters) const
{
    for (const Binding &b : m_bindings) {
        if (b.edit)
            parameters.setValue(b.element, b.edit->text());
        else if (b.combo)
            parameters.setChoice(b.element, b.combo->currentIndex());
        else if (b.check)
            parameters.setFlag(b.element, b.check->isChecked());
        else if (b.text)
            parameters.setValue(b.element, b.text->text());
    }
}

void CommunicationDialog::markModified()
{
    if (!m_filling)
        m_modified = true;
}

// The groups and parts of a group whose condition holds for the values
// shown (the group of the chosen BACnet type, the TLS fields while TLS is
// enabled), with their titles.
void CommunicationDialog::updateGroupVisibility()
{
    // The conditions are judged by the controls and not by m_parameters, so a choice takes effect
    // before it is saved.
    const auto shown = [this](const QString &element) { return shownValue(element); };
    for (const auto &[widget, condition] : m_conditional)
        widget->setVisible(condition.holds(shown));
    for (const auto &[group, described] : m_retitled)
        group->setTitle(groupTitle(described, m_context.language, shown));
    // The window follows the groups shown once the layouts have seen the change.
    QTimer::singleShot(0, this, [this] {
        // The minimum is renewed first, since an old larger one would stop resize() from shrinking
        // the window. With the dialog as context object, the call is dropped if the dialog is
        // destroyed before it runs.
        setMinimumHeight(minimumSizeHint().height());
        resize(width(), sizeHint().height());
    });
}

// The value of an element as its control shows it now.
QString CommunicationDialog::shownValue(const QString &element) const
{
    // A choice gives its index and a check box "1" or "0", the form in which the conditions get
    // them: the third entry reads as "2". An element without a control gives an empty string.
    for (const Binding &b : m_bindings) {
        if (b.element != element)
            continue;
        if (b.combo)
            return QString::number(b.combo->currentIndex());
        if (b.check)
            return b.check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        return b.edit ? b.edit->text() : b.text->text();
    }
    return {};
}

bool CommunicationDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QStringLiteral(".")
        && m_octets.contains(edit)) {
        // "." is never typed into an octet; along an address it moves on.
        QLineEdit *next = m_nextOctet.value(edit);
        // If the next octet is disabled or in a hidden group, or the chain ends here, the focus
        // stays where it is, and the key is swallowed all the same.
        if (next && next->isEnabled() && next->isVisibleTo(this)) {
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
        }
        return true;
    }
    return DialogFrame::eventFilter(watched, event);
}

void CommunicationDialog::confirm()
{
    // Work is done on a copy, so a refused or failed save leaves m_parameters as loaded. Starting
    // from the loaded values also keeps those that have no control.
    CommParameters edited = m_parameters;
    readFields(edited);
    if (const std::optional<int> failure = validate(edited)) {
        m_prompt.error(commCheckMessage(*failure, m_context.language));
        return;
    }
    // Warnings, unlike failures, can be accepted; the question is asked if there is at least one,
    // and a no leaves the dialog open with its values.
    if (const QStringList warnings = tlsWarnings(edited);
        !warnings.isEmpty() && !m_prompt.question(warnings.join(u'\n') + QStringLiteral("\n\nSave anyway?")))
        return;
    if (const FileResult saved = saveCommParameters(m_context.files.commParameters, edited, m_secrets); !saved) {
        m_prompt.error(saved.message);
        return;
    }
    // Reached once the file has been written. accept() closes without passing through reject(), so
    // no question about unsaved changes follows.
    m_parameters = edited;
    accept();
}

void CommunicationDialog::reject()
{
    if (m_modified && !m_prompt.question(m_context.text(971)))
        return;
    DialogFrame::reject();
}

} // namespace gw
