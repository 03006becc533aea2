#include "profibus/network_editor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "app/app_context.h"
#include "app/file_set.h"
#include "app/folders.h"
#include "app/language_table.h"
#include "app/user_prompt.h"
#include "app/value_text.h"
#include "app/xml_file.h"
#include "comm/comm_parameters.h"
#include "profibus/gsd_file.h"
#include "profibus/gsd_number.h"
#include "profibus/module_dialogs.h"

namespace gw {

namespace {

// Decides both whether the node text shows the second address and whether checkAddresses compares
// it, so the two stay in step.
bool hasModbusId(const Variant &variant) { return variant.number() == 0 || variant.number() == 1; }

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

} // namespace

QString networkRootText(const Variant &variant, const LanguageTable &texts)
{
    return variant.deviceCode() + QLatin1Char(' ') + texts.text(variant.number() == 3 ? 187 : 186);
}

QString slaveNodeText(const Slave &device, const Variant &variant, const LanguageTable &texts)
{
    QString text = shownGsdText(device.modelName) + texts.text(174) + QString::number(device.address);
    if (hasModbusId(variant))
        text += texts.text(175) + QString::number(device.modbusAddress);
    return text;
}

QString removalQuestion(const Slave &device)
{
    QStringList goes;
    const qsizetype objects = device.bacnetReadRules.size() + device.bacnetWriteRules.size();
    if (objects > 0)
        goes << QStringLiteral("%1 BACnet object%2").arg(objects).arg(objects == 1 ? "" : "s");
    const int frames = device.canReceiveFrameCount + device.canSendFrameCount;
    if (frames > 0)
        goes << QStringLiteral("%1 CAN frame%2").arg(frames).arg(frames == 1 ? "" : "s");
    QString question =
        QStringLiteral("Remove the slave at address %1 (%2)?").arg(device.address).arg(shownGsdText(device.modelName));
    const bool one = goes.size() == 1 && objects + frames == 1;
    if (!goes.isEmpty())
        question += QStringLiteral(" Its %1 %2 removed with it.")
                        .arg(goes.join(QStringLiteral(" and ")), one ? QStringLiteral("is") : QStringLiteral("are"));
    return question;
}

QStringList slavePropertyTexts(const Slave &device, const LanguageTable &texts)
{
    QStringList prm;
    for (std::int32_t v : device.prmData)
        prm << QStringLiteral("0x") + hexByte(v);
    // The order of these entries is the order of the property nodes. The identifier is cut to 16
    // bits and padded to four upper-case hex digits, so 0x8B shows as 008B.
    return {
        texts.text(176) + shownGsdText(device.modelName),
        texts.text(177) + shownGsdText(device.vendorName),
        texts.text(178) + QStringLiteral("%1").arg(device.identNumber & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper(),
        texts.text(179) + QString::number(device.prmData.size()),
        texts.text(180) + prm.join(QLatin1Char(',')),
        texts.text(181) + QString::number(device.inputLength),
        texts.text(182) + QString::number(device.outputLength),
        texts.text(device.readConfigFromSlave ? 183 : 184),
        texts.text(977) + device.gsdFileName,
    };
}

std::optional<int> masterAddressOf(const QString &commParametersPath)
{
    const std::optional<QDomDocument> doc = readCommParametersDocument(commParametersPath);
    if (!doc)
        return std::nullopt;
    const std::optional<QString> text = rootChildText(*doc, QStringLiteral("Profi_ID"));
    return text ? decimalInt(*text) : std::nullopt;
}

int lowestFreeAddress(const std::vector<Slave> &devices, std::optional<int> masterAddress)
{
    constexpr int kHighestAddress = 126; // as the slave editor takes it
    for (int address = 1; address <= kHighestAddress; ++address)
        if (address != masterAddress
            && std::none_of(devices.begin(), devices.end(), [address](const Slave &d) { return d.address == address; }))
            return address;
    return 1;
}

std::optional<QString> checkAddresses(const std::vector<Slave> &devices, const Variant &variant,
                                      const LanguageTable &texts, std::optional<int> masterAddress, int *clash)
{
    const auto mark = [clash](size_t k) {
        if (clash)
            *clash = static_cast<int>(k);
    };
    mark(static_cast<size_t>(-1));
    for (size_t i = 0; i < devices.size(); ++i)
        if (masterAddress && devices[i].address == *masterAddress) {
            mark(i);
            return QStringLiteral("Error!! Device %1 has the PROFIBUS ID %2, which is the master's own (PROFIBUS "
                                  "address in Set Communication)")
                .arg(quoted(shownGsdText(devices[i].modelName)))
                .arg(devices[i].address);
        }
    const auto duplicate = [&](auto key, int first, int second, const char *what) -> std::optional<QString> {
        for (size_t j = 1; j < devices.size(); ++j)
            for (size_t i = 0; i < j; ++i)
                if (key(devices[i]) == key(devices[j])) {
                    mark(j);
                    return texts.text(first) + quoted(shownGsdText(devices[i].modelName)) + texts.text(second)
                           + quoted(shownGsdText(devices[j].modelName))
                           + QStringLiteral(" (%1 %2)").arg(QLatin1String(what)).arg(key(devices[j]));
                }
        return std::nullopt;
    };
    if (auto failure = duplicate([](const Slave &d) { return d.address; }, 188, 189, "PROFIBUS ID"))
        return failure;
    if (hasModbusId(variant))
        if (auto failure = duplicate([](const Slave &d) { return d.modbusAddress; }, 190, 191, "Modbus ID"))
            return failure;
    const auto broadcast = std::count_if(devices.begin(), devices.end(), [](const Slave &d) { return d.sendBroadcast; });
    if (broadcast > 1)
        return texts.text(877);
    return std::nullopt;
}

namespace {

bool sameFile(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), Qt::CaseInsensitive)
           == 0;
}

} // namespace

QString gsdFolder(const QString &projectDir) { return projectDir + QStringLiteral("/GSD_File"); }

std::optional<QString> gsdFileRefusal(const QString &path)
{
    QByteArray bytes;
    if (const FileResult read = readWholeFile(path, bytes, kGsdFileLimit); !read)
        return read.message;
    bool header = false;
    bool ident = false;
    for (const QByteArray &line : bytes.split('\n')) {
        const QByteArray text = line.trimmed();
        header = header || text.compare("#Profibus_DP", Qt::CaseInsensitive) == 0;
        ident = ident || text.toLower().startsWith("ident_number");
    }
    if (header && ident)
        return std::nullopt;
    QStringList lacks;
    if (!header)
        lacks << QStringLiteral("no \"#Profibus_DP\" line");
    if (!ident)
        lacks << QStringLiteral("no Ident_Number");
    return QStringLiteral("%1 is not a GSD file: it has %2.")
        .arg(QFileInfo(path).fileName(), lacks.join(QStringLiteral(" and ")));
}

std::optional<QString> gsdCopyTarget(const QString &chosen, const QString &gsdDir, const LanguageTable &texts,
                                     UserPrompt &prompt)
{
    // A GSD_File that is a link would carry the copy out of the project.
    if (const FileResult folder = requireRealFolder(gsdDir); !folder) {
        prompt.error(folder.message);
        return std::nullopt;
    }
    const QString target = gsdDir + QLatin1Char('/') + QFileInfo(chosen).fileName();
    if (!sameFile(chosen, target) && QFileInfo::exists(target) && !prompt.question(texts.text(185)))
        return std::nullopt;
    return target;
}

bool copyGsdFile(const QString &chosen, const QString &target, UserPrompt &prompt)
{
    if (sameFile(chosen, target))
        return true;
    QByteArray bytes;
    if (FileResult read = readWholeFile(chosen, bytes, kGsdFileLimit); !read) {
        prompt.error(read.message);
        return false;
    }
    // Written whole or not at all, so a failed copy keeps the other slaves' file.
    if (FileResult r = saveFileAtomically(target, bytes); !r) {
        prompt.error(r.message);
        return false;
    }
    return true;
}

std::optional<QString> slaveGsdPath(const QString &projectDir, const Slave &device)
{
    const QString name = device.gsdFileName;
    // The name is joined to the folder below, so a separator or a dot name would make the path
    // mean something other than a file directly in it.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == u"."
        || name == u"..")
        return std::nullopt;
    const QString path = gsdFolder(projectDir) + QLatin1Char('/') + name;
    // A plain name can still be a link. The limit passed here is the project folder, not its GSD
    // folder.
    if (leadsOutside(path, projectDir))
        return std::nullopt;
    return path;
}

QStringList slaveCheckFailures(const Slave &device, const LanguageTable &texts)
{
    QStringList failures;
    if (device.address < 0 || device.address > 126)
        failures << texts.text(333);
    // The time-out is judged only when the reset is switched on: a stored 50 passes with the reset
    // off and fails with it on. Both limits, 100 and 8000000, are allowed.
    if (device.resetOnModbusTimeout == 1 && (device.modbusTimeout < 100 || device.modbusTimeout > 8000000))
        failures << texts.text(332);
    if (device.sendBroadcast && device.inputLength != 0)
        failures << texts.text(876);
    return failures;
}

QStringList networkCheckFailures(const AppContext &context, XmlFileCache *cache, std::optional<ProfibusNetwork> *loaded,
                                 ProfibusNetwork::BacnetLists lists)
{
    ProfibusNetwork own;
    ProfibusNetwork &network = loaded ? loaded->emplace() : own;
    network.clear();
    if (FileResult r = network.load(context.files, context.variant, cache, lists); !r) {
        if (loaded)
            loaded->reset();
        return {r.message};
    }
    QStringList failures;
    if (auto failure = checkAddresses(network.slaves, context.variant, context.language,
                                      masterAddressOf(context.files.commParameters)))
        failures << *failure;
    for (const Slave &d : network.slaves)
        for (const QString &f : slaveCheckFailures(d, context.language))
            failures << slaveNodeText(d, context.variant, context.language) + QStringLiteral(": ") + f;
    return failures;
}

} // namespace gw
