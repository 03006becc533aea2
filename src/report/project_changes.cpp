/*
 * Compares two project folders and tells the differences as lines of text. compareProjects builds
 * a Side for each folder and hands both to one comparer after another; they append to one list, so
 * the order of the calls is the order of the lines. A comparer that is given the result stores a
 * read failure there only while none is stored, and the next ones still run. Parameters and table
 * rows are matched by name or key, slaves by address, and what finds no partner is told as gained
 * or lost. changesSinceSent and sentStateText apply this to the last sent copy.
 */
#include "report/project_changes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <functional>
#include <memory>

#include "app/app_context.h"
#include "comm/comm_form.h"
#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "maps/can_frames.h"
#include "maps/map_lists.h"
#include "maps/object_map_export.h"
#include "profibus/data_offsets.h"
#include "report/network_file.h"
#include "report/slave_details.h"
#include "app/sent_copy.h"

namespace gw::report {

namespace {

const QString kArrow = QStringLiteral(" \u2192 ");

// Text of blanks alone counts as empty; other text is returned with its blanks kept.
QString shown(const QString &value) { return value.trimmed().isEmpty() ? QStringLiteral("(empty)") : value; }

// One project as the comparison reads it.
struct Side {
    // Each side gets a context of its own, so that two folders can be open at once without
    // touching the caller's. Variant, home folder and language are the caller's on both sides;
    // only the project folder differs.
    Side(const AppContext &context, const QString &folder) : context(context.variant, context.folders.home)
    {
        this->context.language = context.language;
        this->context.useProjectFolder(folder);
    }
    AppContext context;
};

// ---- communication parameters ---------------------------------------------

void compareParameters(const Side &older, const Side &newer, QStringList &lines, FileResult &result)
{
    // A file that does not exist is no failure here, and a failure is stored only while `result`
    // is still good, so the first one wins.
    const CommParametersFile oldFile(older.context.files.commParameters), newFile(newer.context.files.commParameters);
    for (const CommParametersFile *f : {&oldFile, &newFile})
        if (f->exists() && !f->result() && result)
            result = f->result();
    const Variant &variant = older.context.variant;
    // Secrets are compared revealed where the key allows: sealed texts differ at every save.
    const SecretStore secrets = SecretStore::user();
    const auto oldValue = commFileValues(oldFile, variant, &secrets);
    const auto newValue = commFileValues(newFile, variant, &secrets);
    const LanguageTable &texts = older.context.language;
    // The map finds a parameter by name but iterates in alphabetical order; `order` keeps the
    // order in which the parameters are shown, for the last loop.
    QMap<QString, ShownParameter> before;
    QStringList order;
    for (const ShownParameter &p : shownParameters(variant, texts, oldValue)) {
        before.insert(p.name(), p);
        order << p.name();
    }
    // The values of all elements behind one parameter, for comparing secrets: their shown text is
    // not what decides whether they changed.
    const auto raw = [](const ShownParameter &p, const auto &value) {
        QStringList texts;
        for (const QString &e : p.elements)
            texts << value(e);
        return texts;
    };
    for (const ShownParameter &p : shownParameters(variant, texts, newValue)) {
        const auto was = before.find(p.name());
        if (was == before.end()) {
            // All texts go into one arg() call, which replaces the places in a single pass; a "%2"
            // inside a value is then left as it is.
            lines << QStringLiteral("Parameter %1: (not used)%2%3").arg(p.name(), kArrow, p.value);
            continue;
        }
        // A secret is reported by name alone, so that neither its old nor its new value reaches
        // the lines.
        if (p.secret && raw(*was, oldValue) != raw(p, newValue))
            lines << QStringLiteral("Parameter %1: changed (not shown)").arg(p.name());
        else if (!p.secret && was->value != p.value)
            lines << QStringLiteral("Parameter %1: %2%3%4").arg(p.name(), shown(was->value), kArrow, shown(p.value));
        // What is still in `before` after this loop was used in the older project only.
        before.erase(was);
    }
    for (const QString &name : order)
        if (before.contains(name))
            lines << QStringLiteral("Parameter %1: %2%3(not used)").arg(name, shown(before[name].value), kArrow);
}

// ---- tables matched by key --------------------------------------------------

struct KeyedTable {
    QStringList captions;
    QList<QStringList> rows;
    // An index into `captions` and into each row, not a column number of the dialog's grid.
    int key = 0; // the column that names a row
};

// The rows by key; a key that repeats is told apart by its count, "0x181 (2)".
QList<std::pair<QString, QStringList>> keyedRows(const KeyedTable &t)
{
    QList<std::pair<QString, QStringList>> rows;
    QMap<QString, int> seen;
    for (const QStringList &row : t.rows) {
        // The key is trimmed, so padding does not part two rows that belong together. A row too
        // short to have the column gets an empty key.
        const QString key = row.value(t.key).trimmed();
        // A key not seen yet starts at 0 in the map, so its first row gets 1 and keeps the bare
        // key. Repeated keys are thus paired by their order: the second 0x181 of one table meets
        // the second 0x181 of the other.
        const int n = ++seen[key];
        rows << std::pair{n == 1 ? key : QStringLiteral("%1 (%2)").arg(key).arg(n), row};
    }
    return rows;
}

// A row as "caption value" pairs for the lines on added and removed rows. The key is left out
// because the line already names it, and blank cells because they say nothing. Cells beyond the
// last caption are ignored.
QString cells(const KeyedTable &t, const QStringList &row)
{
    QStringList parts;
    for (int c = 0; c < row.size() && c < t.captions.size(); ++c)
        if (c != t.key && !row[c].trimmed().isEmpty())
            parts << t.captions[c].trimmed() + u' ' + row[c];
    return parts.join(QStringLiteral(", "));
}

// Reports changed and added rows in the newer table's order, then the removed ones in the older
// table's order. Moving a row whose key is unique gives no line. Both tables must have the same
// columns in the same places, since cells are compared by index under the newer captions.
void compareTables(const QString &title, const KeyedTable &older, const KeyedTable &newer, QStringList &lines)
{
    QList<std::pair<QString, QStringList>> before = keyedRows(older);
    const QString keyCaption = newer.captions.value(newer.key).trimmed();
    for (const auto &keyed : keyedRows(newer)) {
        // Named, not bound: a lambda takes them (clang 14 cannot capture a binding).
        const QString &key = keyed.first;
        const QStringList &row = keyed.second;
        const auto was = std::find_if(before.begin(), before.end(), [&](const auto &r) { return r.first == key; });
        if (was == before.end()) {
            lines << QStringLiteral("%1: %2 %3 added: %4").arg(title, keyCaption, key, cells(newer, row));
            continue;
        }
        QStringList changed;
        // value(c) gives an empty string where the older row is shorter, so a cell it lacks is
        // compared as empty rather than read past the end.
        for (int c = 0; c < row.size() && c < newer.captions.size(); ++c)
            if (was->second.value(c) != row[c])
                changed << newer.captions[c].trimmed() + u' ' + shown(was->second.value(c)) + kArrow + shown(row[c]);
        if (!changed.isEmpty())
            lines << QStringLiteral("%1: %2 %3: %4").arg(title, keyCaption, key, changed.join(QStringLiteral(", ")));
        // A matched row is taken out, so the rows left at the end are those missing from the newer
        // table. `was` is invalid from here on.
        before.erase(was);
    }
    for (const auto &[key, row] : before)
        lines << QStringLiteral("%1: %2 %3 removed: %4").arg(title, keyCaption, key, cells(older, row));
}

// Takes the table by value because its first row is cut off as the captions and the rest is moved
// into the rows. An empty table gives neither.
KeyedTable keyedTable(const map_lists::MapList &list, QList<QStringList> table)
{
    KeyedTable t;
    if (!table.isEmpty())
        t.captions = table.takeFirst();
    t.rows = std::move(table);
    // keyColumn counts grid columns, while the table has just the list's own columns. With list
    // columns at grid columns 0, 2 and 5 and a keyColumn of 2, the key is index 1. Without a match
    // it stays 0.
    for (int c = 0; c < list.columns.size(); ++c)
        if (list.columns[c].gridColumn == list.keyColumn)
            t.key = c;
    return t;
}

// The lists of the map files that are not kept per slave.
void compareMapFiles(const Side &older, const Side &newer, QStringList &lines, FileResult &result)
{
    // The newer side supplies the lists, and both sides are exported through the same description,
    // so captions and key column agree. Lists kept per slave are skipped, as one table for the
    // whole project would mix the slaves.
    for (const map_lists::MapList &list : map_lists::lists(newer.context)) {
        if (list.perSlave)
            continue;
        const map_lists::Saved was = map_lists::exportSaved(older.context, list);
        const map_lists::Saved now = map_lists::exportSaved(newer.context, list);
        for (const FileResult *r : {&was.result, &now.result})
            if (!*r && result)
                result = *r;
        compareTables(list.title, keyedTable(list, was.table), keyedTable(list, now.table), lines);
    }
}

// The BACnet objects, each named by its type and instance as the BACnet side
// knows it.
void compareBacnetObjects(const Side &older, const Side &newer, QStringList &lines, FileResult &result)
{
    // Variants without the BACnet step have no such objects to compare. The newer side can answer
    // for both, as the two share one variant.
    if (!newer.context.variant.stepsAfterStep3().contains(Step::BacnetAccess))
        return;
    const auto table = [&](const Side &side) {
        const object_map_export::EntryLoad load = object_map_export::buildEntries(side.context.files.bacnetAccess,
                                                                                  side.context.language);
        if (!load.result && result)
            result = load.result;
        KeyedTable t{{QStringLiteral("Object"), QStringLiteral("direction"), QStringLiteral("slave"),
                      QStringLiteral("position"), QStringLiteral("length"), QStringLiteral("unit"),
                      QStringLiteral("mnemonic")},
                     {},
                     0};
        // Type and instance are joined into one cell because a table has a single key column; an
        // instance number alone could occur under several types.
        for (const object_map_export::Entry &e : load.entries)
            t.rows << QStringList{
                e.objectType + u' ' + e.instance, e.direction, e.slave, e.position, e.length, e.unit, e.mnemonic};
        return t;
    };
    compareTables(QStringLiteral("BACnet objects"), table(older), table(newer), lines);
}

// ---- the network ------------------------------------------------------------

QString slaveName(const SlaveSummary &s)
{
    // Without a model name the GSD file name stands in its place, so the file name then appears
    // twice.
    return QStringLiteral("%1 (%2)").arg(s.modelName.isEmpty() ? s.gsdFileName : s.modelName, s.gsdFileName);
}

// Modules are compared slot by slot, not searched for. Going from A, B to A, X, B therefore gives
// "slot 2: B → X" and "module added in slot 3: B", not one insertion.
void compareModules(const QString &slave, const SlaveDetails &was, const SlaveDetails &now, QStringList &lines)
{
    const qsizetype slotCount = std::max(was.modules.size(), now.modules.size());
    for (qsizetype i = 0; i < slotCount; ++i) {
        // At least one of the two is true, since i stays below the longer list; the first two
        // branches keep the last one from indexing past the shorter list. Slots are counted from 1
        // in the text.
        const bool before = i < was.modules.size(), after = i < now.modules.size();
        if (!before)
            lines << QStringLiteral("%1: module added in slot %2: %3").arg(slave).arg(i + 1).arg(now.modules[i].name);
        else if (!after)
            lines << QStringLiteral("%1: module removed from slot %2: %3").arg(slave).arg(i + 1).arg(was.modules[i].name);
        else if (was.modules[i].name != now.modules[i].name || was.modules[i].identifier != now.modules[i].identifier)
            lines << QStringLiteral("%1: slot %2: %3%4%5")
                         .arg(slave)
                         .arg(i + 1)
                         .arg(was.modules[i].name, kArrow, now.modules[i].name);
    }
}

// Only parameters present on both sides give a line here. One that came or went, for instance with
// its module, is passed over.
void compareUserParameters(const QString &slave, const SlaveDetails &was, const SlaveDetails &now, QStringList &lines)
{
    QMap<QString, QString> before;
    for (const ParameterRow &p : was.parameters)
        before.insert(p.name, p.value);
    for (const ParameterRow &p : now.parameters)
        if (before.contains(p.name) && before.value(p.name) != p.value)
            lines << QStringLiteral("%1: parameter %2: %3%4%5").arg(slave, p.name, before.value(p.name), kArrow, p.value);
}

// The CAN frames kept in the slave's record.
void compareCanFrames(const Side &side, const QString &slave, const Slave &was, const Slave &now, QStringList &lines)
{
    if (!hasCanFrames(side.context.variant))
        return;
    for (const auto &[name, frames] : {std::pair{"can-receive", can_frames::Direction::Receive},
                                       std::pair{"can-send", can_frames::Direction::Send}}) {
        const can_frames::Direction direction = frames; // a lambda takes it
        const std::optional<map_lists::MapList> list = map_lists::find(side.context, QLatin1String(name));
        if (!list)
            continue;
        // The frames go from the slave's record into a grid and from there through the list's
        // columns into a keyed table, so they can be compared by compareTables like any map list.
        const auto table = [&](const Slave &s) {
            GridTable grid = can_frames::makeGrid(direction);
            can_frames::fillGrid(grid, s, direction);
            return keyedTable(*list, map_lists::table(*list, grid));
        };
        compareTables(slave + u' ' + list->title.trimmed(), table(was), table(now), lines);
    }
}

// The records differ in what no line above names (watchdog control, sync
// and freeze, time-outs, hand-made parameter bytes): said once.
bool otherSettingsDiffer(Slave was, Slave now)
{
    // Both arguments are copies, so levelling fields here does not touch the records. Once a field
    // is levelled, == can no longer see it; whatever still differs is an "other setting". A field
    // that == compares and that gets lines of its own elsewhere has to be levelled here too, or
    // its change is told twice.
    was.address = now.address;
    was.selectedModules = now.selectedModules;
    was.moduleParameters = now.moduleParameters;
    was.prmData = now.prmData;
    was.modifiedPrmData = now.modifiedPrmData;
    was.inputLength = now.inputLength;
    was.outputLength = now.outputLength;
    was.canReceiveFrameCount = now.canReceiveFrameCount;
    was.canReceiveFrames = now.canReceiveFrames;
    was.canSendFrameCount = now.canSendFrameCount;
    was.canSendFrames = now.canSendFrames;
    was.modelName = now.modelName;
    was.vendorName = now.vendorName;
    return !(was == now);
}

// Compares two records of the slave at one address. Equal records return at once, before the
// details of either side are read.
void compareSlave(const Side &older, const Side &newer, const Slave &was, const Slave &now, QStringList &lines)
{
    if (was == now)
        return;
    const QString slave = QStringLiteral("Slave %1").arg(now.address);
    // Each record is read with its own project folder, as the two may describe their slaves
    // differently.
    const SlaveDetails before = readSlaveDetails(older.context.projectDir, was, older.context.language,
                                                 older.context.variant);
    const SlaveDetails after = readSlaveDetails(newer.context.projectDir, now, newer.context.language,
                                                newer.context.variant);
    if (was.gsdFileName != now.gsdFileName)
        lines << QStringLiteral("%1: GSD file %2%3%4").arg(slave, was.gsdFileName, kArrow, now.gsdFileName);
    // Counted after the GSD line, so that `named` tells whether a module, parameter or frame line
    // was added, and not merely a new GSD file.
    const qsizetype linesBefore = lines.size();
    compareModules(slave, before, after, lines);
    compareUserParameters(slave, before, after, lines);
    compareCanFrames(newer, slave, was, now, lines);
    const bool named = lines.size() > linesBefore;
    // otherSettingsDiffer levels modifiedPrmData, so a change there is judged separately. If a
    // parameter line already came out, the changed bytes add nothing; if only the bytes differ,
    // this line is the one sign of it.
    if (otherSettingsDiffer(was, now) || (!named && was.modifiedPrmData != now.modifiedPrmData))
        lines << QStringLiteral("%1: other settings changed (Net_Profi.xml)").arg(slave);
}

// A slave whose address alone changed.
bool readdressed(Slave was, const Slave &now)
{
    // `was` is a copy, so its address can be overwritten. The rest must be equal in full: a slave
    // that moved and also changed a setting is told as one removed and one added.
    was.address = now.address;
    return was == now;
}

void compareNetworks(const Side &older, const Side &newer, QStringList &lines, FileResult &result)
{
    NetworkFile was, now;
    for (const auto &[file, side] : {std::pair{&was, &older}, std::pair{&now, &newer}})
        if (FileResult r = file->load(side->context.files.network, side->context.variant); !r && result)
            result = r;
    // `gone` holds indexes into `was`, `fresh` indexes into `now`; they are not addresses.
    QList<qsizetype> gone, fresh;
    qsizetype i = 0, j = 0;
    // Both lists are in address order: slaves at one address are the same slave.
    while (i < was.size() || j < now.size()) {
        // A merge of two sorted lists. Old addresses 3, 5, 7 against new 3, 6, 7: 3 is compared, 5
        // is gone, 6 is fresh, 7 is compared. The end tests come first in each condition, so no
        // summary is read past its list.
        if (j == now.size() || (i < was.size() && was.summary(i).address < now.summary(j).address))
            gone << i++;
        else if (i == was.size() || now.summary(j).address < was.summary(i).address)
            fresh << j++;
        else
            compareSlave(older, newer, was.slave(i++), now.slave(j++), lines);
    }
    // Looks among the added slaves for each removed one under a new address. This must wait until
    // the merge is complete, because the new address may be lower or higher than the old.
    for (auto g = gone.begin(); g != gone.end();) {
        const Slave before = was.slave(*g);
        const auto f = std::find_if(fresh.begin(), fresh.end(),
                                    [&](qsizetype n) { return readdressed(before, now.slave(n)); });
        if (f == fresh.end()) {
            ++g;
            continue;
        }
        lines << QStringLiteral("Slave %1 readdressed to %2: %3")
                     .arg(was.summary(*g).address)
                     .arg(now.summary(*f).address)
                     .arg(slaveName(now.summary(*f)));
        // Both partners leave their lists, so neither is told again below and no added slave is
        // paired twice. erase returns the next element, which is why `g` is advanced only where
        // nothing was found.
        fresh.erase(f);
        g = gone.erase(g);
    }
    for (qsizetype g : gone)
        lines << QStringLiteral("Slave %1 removed: %2").arg(was.summary(g).address).arg(slaveName(was.summary(g)));
    for (qsizetype f : fresh)
        lines << QStringLiteral("Slave %1 added: %2").arg(now.summary(f).address).arg(slaveName(now.summary(f)));
}

void compareWatchdog(const Side &older, const Side &newer, QStringList &lines)
{
    ProfibusNetwork was, now;
    // Copies of the paths, since some are emptied next and the Sides are const.
    ProjectFiles oldFiles = older.context.files, newFiles = newer.context.files;
    // Only Profi_Opt.xml: the slaves are compared above.
    oldFiles.network = newFiles.network = oldFiles.bacnetAccess = newFiles.bacnetAccess = QString();
    was.load(oldFiles, Variant::lookup(0));
    now.load(newFiles, Variant::lookup(0));
    // The factors are told together, even if just one of them changed.
    if (was.watchdogFactor1 != now.watchdogFactor1 || was.watchdogFactor2 != now.watchdogFactor2)
        lines << QStringLiteral("Master watchdog factors: %1, %2%3%4, %5")
                     .arg(was.watchdogFactor1, was.watchdogFactor2, kArrow, now.watchdogFactor1, now.watchdogFactor2);
}

// The data offsets of every slave byte, by slave, side and byte.
void compareOffsets(const Side &older, const Side &newer, QStringList &lines, FileResult &result)
{
    // Variants that place no bytes by offset have nothing to compare here.
    if (!newer.context.variant.hasDataOffsets())
        return;
    const auto table = [&](const Side &side) {
        const data_offsets::OffsetsLoad load = data_offsets::load(side.context.files);
        if (!load.result && result)
            result = load.result;
        KeyedTable t{{QStringLiteral("Byte"), QStringLiteral("offset"), QStringLiteral("mnemonic")}, {}, 0};
        for (const data_offsets::SlaveOffsets &s : load.slaves)
            for (const auto side : {data_offsets::Side::Input, data_offsets::Side::Output}) {
                const QList<data_offsets::ByteOffset> &bytes = side == data_offsets::Side::Input ? s.inputs : s.outputs;
                // The key joins slave, side and byte, such as "slave 5 output 2", with bytes
                // counted from 0. Bytes without an offset get a row too, so giving one an offset
                // shows as a change from "(empty)" and not as an added row.
                for (int b = 0; b < bytes.size(); ++b)
                    t.rows << QStringList{
                        QStringLiteral("slave %1 %2 %3")
                            .arg(s.address)
                            .arg(side == data_offsets::Side::Input ? QStringLiteral("input") : QStringLiteral("output"))
                            .arg(b),
                        bytes[b].offset.trimmed(), bytes[b].mnemonic};
            }
        return t;
    };
    compareTables(QStringLiteral("Data offsets"), table(older), table(newer), lines);
}

} // namespace

ProjectChanges compareProjects(const AppContext &context, const QString &older, const QString &newer)
{
    ProjectChanges changes;
    // Both folders are checked before anything is read; otherwise a mistyped folder would pass for
    // a project whose files are all missing.
    for (const QString &folder : {older, newer})
        if (!QFileInfo(folder).isDir()) {
            changes.result = FileResult::failure(
                QStringLiteral("%1 is not a project folder").arg(QDir::toNativeSeparators(folder)));
            return changes;
        }
    const auto was = std::make_unique<Side>(context, older);
    const auto now = std::make_unique<Side>(context, newer);
    compareParameters(*was, *now, changes.lines, changes.result);
    compareNetworks(*was, *now, changes.lines, changes.result);
    compareWatchdog(*was, *now, changes.lines);
    compareOffsets(*was, *now, changes.lines, changes.result);
    compareBacnetObjects(*was, *now, changes.lines, changes.result);
    compareMapFiles(*was, *now, changes.lines, changes.result);
    return changes;
}

// `sent` is optional and is set before the early return, so a caller can tell "never sent" from
// "sent and unchanged", which both give no lines.
ProjectChanges changesSinceSent(const AppContext &context, bool *sent)
{
    const bool wasSent = sent_copy::lastSent(context.projectDir).has_value();
    if (sent)
        *sent = wasSent;
    if (!wasSent)
        return {};
    // The sent copy is the older side, so the arrows read from what was sent to what is there now.
    return compareProjects(context, sent_copy::folder(context.projectDir), context.projectDir);
}

QString sentStateText(const AppContext &context)
{
    const std::optional<sent_copy::SentRecord> sent = sent_copy::lastSent(context.projectDir);
    if (!sent)
        return {};
    bool changed = false;
    // The full comparison runs only if the files differ. Differing files need not mean a change: a
    // secret sealed anew has other text but the same value, and then no line comes out.
    if (!sent_copy::sameFilesAsSent(context.projectDir)) {
        const ProjectChanges changes = changesSinceSent(context);
        // A comparison that failed counts as changed, so a project that could not be read is not
        // called "as sent".
        changed = !changes.result || !changes.lines.isEmpty();
    }
    return (changed ? QStringLiteral("changed since the update of %1") : QStringLiteral("as sent in the update of %1"))
        .arg(sent_copy::shownDate(sent->date));
}

} // namespace gw::report
