/*
 * Measures the widgets of a window and collects one message for each text found too large for the
 * room it has. The window's children are searched by kind, and those that would not show or have
 * no width are passed over. What a widget needs comes from its own size hint where that covers the
 * text, and from font metrics for group titles, tabs and table cells. The messages land in one
 * list, so an empty result means that nothing measured was cut. Sizes are read as they stand, so
 * the window must be laid out before the call.
 */
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>

namespace gw::test {

namespace detail {

// Builds a path of at most two parts: the widget's object name, or its class name if it has none,
// behind the nearest named ancestor. A nameless QLabel inside a box named "network" gives
// "network/QLabel". Names starting with "qt_" are passed over, as Qt gives them to its own inner
// widgets.
inline QString nameOf(const QWidget *w)
{
    QString path = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    // The walk ends before the window, so the window's own name is not part of the path.
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            path = p->objectName() + u'/' + path;
            break;
        }
    return path;
}

// Lets a message show the words of a rich text without its tags; text that Qt does not take for
// rich is returned unchanged.
inline QString plain(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// Cells of the rows a table view shows: their text must fit the column.
inline void clippedCells(const QTableView *view, QStringList &out)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QFontMetrics fm(view->font());
    // As the item delegate lays a cell out: the text between two margins.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QHeaderView *header = view->horizontalHeader();
    // rowAt gives -1 where there is no row. At the top that becomes row 0; at the bottom it means
    // the rows end above the edge, so the model's last row is used. An empty model yields 0 and
    // -1, and the row loop does not run.
    const int firstRow = std::max(0, view->rowAt(0));
    int lastRow = view->rowAt(view->viewport()->height() - 1);
    if (lastRow < 0)
        lastRow = model->rowCount() - 1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        const int width = view->columnWidth(c);
        if (header->isVisible()) {
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            // The header's own hint is used because it counts the section's margins and any sort
            // arrow as well as the text.
            if (!heading.isEmpty() && header->sectionSizeHint(c) > header->sectionSize(c))
                out << QStringLiteral("%1: heading \"%2\" (%3 px wide, needs %4)")
                           .arg(nameOf(view), heading)
                           .arg(header->sectionSize(c))
                           .arg(header->sectionSizeHint(c));
        }
        // A column that runs past the right edge is cut, even with a
        // scroll bar to reach it.
        if (header->sectionViewportPosition(c) + width > view->viewport()->width() + 1)
            out << QStringLiteral("%1: column %2 \"%3\" runs past the grid's right edge")
                       .arg(nameOf(view))
                       .arg(c)
                       .arg(model->headerData(c, Qt::Horizontal).toString());
        for (int r = firstRow; r <= lastRow; ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            // The need adds up from text, icon and check box. With a margin of 6, a text of 60
            // pixels needs 66, and 86 beside an icon 20 wide. An empty text adds no margin.
            int needed = text.isEmpty() ? 0 : fm.horizontalAdvance(text) + margin;
            // A view whose icon size was not set reports a width of -1, hence the fallback.
            if (!index.data(Qt::DecorationRole).isNull())
                needed += view->iconSize().width() > 0 ? view->iconSize().width() : 16;
            if (!index.data(Qt::CheckStateRole).isNull())
                needed += view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 4;
            if (needed > width)
                out << QStringLiteral("%1: cell %2,%3 \"%4\" (%5 px wide, needs %6)")
                           .arg(nameOf(view))
                           .arg(r)
                           .arg(c)
                           .arg(text)
                           .arg(width)
                           .arg(needed);
        }
    }
}

} // namespace detail

// The texts a window shows cut short, one line each naming the widget:
// labels, buttons and check boxes narrower (or, wrapped, lower) than their
// text needs, group titles and tabs that do not fit, grid headings and the
// cells of the rows in view narrower than their text, and grid columns that
// run past the grid's edge. Only widgets visible in `window` count.
inline QStringList clippedTexts(const QWidget *window)
{
    QStringList out;
    // isVisibleTo tells whether the widget would show once the window does, so the window itself
    // need not be on the screen.
    const auto visible = [window](const QWidget *w) { return w->isVisibleTo(window) && w->width() > 0; };
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!visible(label) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        // A wrapped label fits its text to the width it has, so a lack of room shows in the
        // height; without wrapping it shows in the width.
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height() + 1)
                out << QStringLiteral("%1: wrapped label \"%2\" needs %3 px height, has %4")
                           .arg(detail::nameOf(label), detail::plain(label->text()))
                           .arg(label->heightForWidth(label->width()))
                           .arg(label->height());
        } else if (label->minimumSizeHint().width() > label->width() + 1) {
            out << QStringLiteral("%1: label \"%2\" (%3 px wide, needs %4)")
                       .arg(detail::nameOf(label), detail::plain(label->text()))
                       .arg(label->width())
                       .arg(label->minimumSizeHint().width());
        }
    }
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // Buttons that sit directly in a tab bar are part of the bar, whose texts are measured
        // further down.
        if (!visible(button) || button->text().isEmpty() || qobject_cast<const QTabBar *>(button->parentWidget()))
            continue;
        if (button->sizeHint().width() > button->width() + 1)
            out << QStringLiteral("%1: button \"%2\" (%3 px wide, needs %4)")
                       .arg(detail::nameOf(button), button->text())
                       .arg(button->width())
                       .arg(button->sizeHint().width());
    }
    for (const QGroupBox *group : window->findChildren<QGroupBox *>()) {
        if (!visible(group) || group->title().isEmpty())
            continue;
        // A title 90 pixels wide needs 106, compared with the full width of the box.
        const int needed = group->fontMetrics().horizontalAdvance(group->title()) + 16;
        if (needed > group->width())
            out << QStringLiteral("%1: group title \"%2\"").arg(detail::nameOf(group), group->title());
    }
    for (const QTabBar *tabs : window->findChildren<QTabBar *>()) {
        if (!visible(tabs))
            continue;
        // The bare text is compared, without the tab's padding. A text of 80 pixels is reported on
        // a tab 78 wide but not on one 79 wide.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabRect(i).width() + 1 < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
                out << QStringLiteral("%1: tab \"%2\"").arg(detail::nameOf(tabs), tabs->tabText(i));
    }
    for (const QTableView *view : window->findChildren<QTableView *>())
        if (visible(view))
            detail::clippedCells(view, out);
    return out;
}

} // namespace gw::test
