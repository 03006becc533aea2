/*
 * Builds a complete project folder on disk for the benchmarks. The GSD file is copied in and
 * parsed once, one module selection is made from it, and that selection is repeated in a slave at
 * each address but the master's. BACnet objects are then laid over the slaves' finished input and
 * output lengths, so they come after the slaves and before the network is saved. The broadcast
 * table and the communication parameters are written last, to paths taken from the context.
 */
#include "bench_project.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "maps/bacnet_access.h"
#include "profibus/gsd_file.h"
#include "profibus/network.h"

namespace gw::bench {

namespace {

// Names the fixture, its copy in the project folder and the file each slave refers to.
// compile_bench.cpp spells the same name out in its read-through, so a change here has to be made
// there too.
const QString kGsdName = QStringLiteral("si02806a.gse");
// Profi_ID in writeCommParameters repeats this number as text; the two must agree, or a slave
// would sit on the master's address.
constexpr int kMasterAddress = 125;
constexpr int kPrmStringMax = 244; // with the 7 bytes of the standard part
constexpr int kConfigStringMax = 244;

void write(const QString &path, const QString &text)
{
    // WriteOnly by itself truncates, so a file left in a reused folder is replaced whole.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

// As many catalogue modules as the GSD file takes in one slave: those with
// the fewest parameter and identifier bytes first, while the module count,
// the input, output and total data lengths of the file and the 244-byte
// parameter and configuration strings allow.
std::vector<GsdModule> mostModules(const GsdFile &gsd)
{
    std::vector<GsdModule> candidates = gsd.modules;
    // A stable sort keeps modules of equal cost in catalogue order, so the same GSD file gives the
    // same selection with any standard library.
    std::stable_sort(candidates.begin(), candidates.end(), [](const GsdModule &a, const GsdModule &b) {
        return std::pair(a.prmLength, a.configBytes().size()) < std::pair(b.prmLength, b.configBytes().size());
    });
    std::vector<GsdModule> chosen;
    // The parameter count starts at the 7 standard bytes, which leaves 237 for modules.
    int prm = 7, cfg = 0, in = 0, out = 0;
    for (const GsdModule &m : candidates) {
        if (int(chosen.size()) == gsd.maxModules)
            break;
        const int nextPrm = prm + m.prmLength, nextCfg = cfg + int(m.configBytes().size());
        const int nextIn = in + m.inputBytes(), nextOut = out + m.outputBytes();
        // A module that breaks one limit is passed over instead of ending the search: a later one
        // may still fit, for instance one with inputs only once the outputs are used up.
        if (nextPrm > kPrmStringMax || nextCfg > kConfigStringMax || nextIn > gsd.maxInputLen
            || nextOut > gsd.maxOutputLen || nextIn + nextOut > gsd.maxDataLen)
            continue;
        chosen.push_back(m);
        prm = nextPrm;
        cfg = nextCfg;
        in = nextIn;
        out = nextOut;
    }
    return chosen;
}

Slave slaveOf(const GsdFile &gsd, const std::vector<GsdModule> &modules, int address)
{
    Slave d;
    d.address = address;
    d.gsdFileName = kGsdName;
    d.modelName = gsd.modelName;
    d.vendorName = gsd.vendorName;
    d.identNumber = gsd.identNumber;
    d.minSlaveInterval = gsd.minSlaveInterval;
    int modulePrm = 0;
    for (const GsdModule &m : modules) {
        SelectedModule selected;
        selected.moduleReference = m.moduleReference;
        d.selectedModules << selected;
        ModuleParameters prm;
        prm.length = m.prmLength;
        prm.bytes = m.prmBytes;
        d.moduleParameters << prm;
        modulePrm += m.prmLength;
        d.inputLength += m.inputBytes();
        d.outputLength += m.outputBytes();
    }
    // The user part fills the parameter string to its 244 bytes.
    const int user = std::min<int>(gsd.maxUserPrmDataLen, kPrmStringMax - 7 - modulePrm);
    // With 100 bytes of module parameters this is 244 - 7 - 100 = 137, or the file's own maximum
    // if that is lower.
    d.prmDataLength = user;
    for (int i = 0; i < user; ++i) {
        d.prmData << (i & 0xFF);
        // Wraps at 256, so byte 37 becomes 259 - 256 = 3. The modified string differs from the
        // default one everywhere except at bytes 0 and 128.
        d.modifiedPrmData << ((i * 7) & 0xFF);
    }
    return d;
}

// A mnemonic of 35 characters, or of the 16 the gateway keeps (`shortText`),
// which keeps a file of full lists below the size of a project file.
BacnetObjectRule rule(const QString &type, int position, int length, int number, bool shortText = false)
{
    BacnetObjectRule r;
    r.objectType = type;
    r.engineeringUnit = QStringLiteral("62");
    r.position = QString::number(position);
    r.startBit = QStringLiteral("0");
    r.length = QString::number(length);
    // Zero padding keeps the length fixed whatever the number: 42 gives Object_000000042, 7 + 9 =
    // 16 characters.
    r.mnemonic = shortText ? QStringLiteral("Object_%1").arg(number, 9, 10, QChar(u'0'))
                           : QStringLiteral("Description number %1 of the map").arg(number, 5, 10, QChar(u'0'));
    return r;
}

// 2047 read objects spread over the slaves, or every list at its row limit.
void addBacnetObjects(std::vector<Slave> &slaves, BacnetObjects objects)
{
    if (objects == BacnetObjects::GatewayCapacity) {
        for (int i = 0; i < bacnet_access::kObjectCapacity; ++i) {
            // Dealt out in turn: with 126 slaves the first 31 get 17 objects and the others 16.
            Slave &d = slaves[size_t(i) % slaves.size()];
            // The modulus keeps both bytes of the object inside the input data, and needs an input
            // length of at least 2. With 128 bytes the positions run from 0 to 126.
            d.bacnetReadRules << rule(QStringLiteral("Analog Value"), (i * 2) % (d.inputLength - 1), 2, i);
        }
        return;
    }
    // Runs on through both lists and all slaves, so no mnemonic occurs twice.
    int number = 0;
    for (Slave &d : slaves)
        for (int row = 0; row < bacnet_access::kListRows; ++row) {
            d.bacnetReadRules << rule(QStringLiteral("Analog Input"), row % (d.inputLength - 1), 2, number++, true);
            // Four bytes have to fit: 10 output bytes give positions 0 to 6. The lower bound of 1
            // avoids a zero or negative divisor when a slave has 3 output bytes or fewer.
            d.bacnetWriteRules << rule(QStringLiteral("Analog Out"), row % std::max(1, d.outputLength - 3), 4, number++,
                                       true);
        }
}

void writeBdt(const QString &path)
{
    QString bdt = QStringLiteral("<BACnet_BDT>");
    for (int i = 0; i < 10; ++i)
        bdt += QStringLiteral("<row Enable=\"Y\" IP_Address=\"10.0.0.%1\" SubNet_Mask=\"255.255.255.0\" Port=\"47808\"/>")
                   .arg(i + 1);
    write(path, bdt + QStringLiteral("</BACnet_BDT>"));
}

void writeCommParameters(const QString &path, const QString &keyPath)
{
    CommParameters parameters(Variant::lookup(7));
    const QList<std::pair<const char *, const char *>> edits{
        {"Profi_ID", "125"}, {"Profi_Baud", "7"}, {"Eth_IP1", "10"},   {"Eth_IP2", "0"},
        {"Eth_IP3", "0"},    {"Eth_IP4", "4"},    {"Eth_GAT1", "10"},  {"Eth_GAT2", "0"},
        {"Eth_GAT3", "0"},   {"Eth_GAT4", "1"},   {"Eth_EN_GAT", "1"}, {"BACnet_EN_BBMD", "1"}};
    for (const auto &[name, value] : edits)
        parameters.setValue(QLatin1String(name), QLatin1String(value));
    saveCommParameters(path, parameters, SecretStore(keyPath));
}

} // namespace

QString largeGsdFixture() { return QStringLiteral(GW_SHARED_FIXTURES "/gsd/siamect__proview/") + kGsdName; }

// The members are initialized in their declared order, which this list depends on: m_dir may take
// its path from m_temporary, and m_context takes m_dir. A folder given by the caller stays after
// destruction, while the temporary one is removed.
GeneratedProject::GeneratedProject(BacnetObjects objects, const QString &folder)
    : m_dir(folder.isEmpty() ? m_temporary.path() : folder), m_context(Variant::lookup(7), m_dir)
{
    QDir(m_dir).mkpath(QStringLiteral("GSD_File"));
    QDir(m_dir).mkpath(QStringLiteral("bin"));
    // QFile::copy does not overwrite, so an earlier copy has to go first when a folder is used
    // again.
    QFile::remove(m_dir + QStringLiteral("/GSD_File/") + kGsdName);
    QFile::copy(largeGsdFixture(), m_dir + QStringLiteral("/GSD_File/") + kGsdName);
    m_context.useProjectFolder(m_dir);

    GsdFile gsd;
    gsd.parse(largeGsdFixture());
    const std::vector<GsdModule> modules = mostModules(gsd);
    m_modulesPerSlave = int(modules.size());
    ProfibusNetwork network;
    for (int address = 0; address <= 126; ++address)
        if (address != kMasterAddress)
            network.slaves.push_back(slaveOf(gsd, modules, address));
    addBacnetObjects(network.slaves, objects);
    network.save(m_context.files, m_context.variant);
    writeBdt(m_context.files.bacnetBdt);
    writeCommParameters(m_context.files.commParameters, m_dir + QStringLiteral("/secret.key"));
}

} // namespace gw::bench
