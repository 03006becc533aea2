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
#include "app/xml_file.h"
#include "profibus/gsd_number.h"
#include "profibus/module_dialogs.h"

namespace gw {

namespace {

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

QStringList slavePropertyTexts(const Slave &device, const LanguageTable &texts)
{
    QStringList prm;
    for (std::int32_t v : device.prmData)
        prm << QStringLiteral("0x") + hexByte(v);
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

std::optional<QString> checkAddresses(const std::vector<Slave> &devices, const Variant &variant,
                                      const LanguageTable &texts)
{
    const auto duplicate = [&](auto key, int first, int second) -> std::optional<QString> {
        for (size_t i = 0; i < devices.size(); ++i)
            for (size_t j = 0; j < devices.size(); ++j)
                if (j != i && key(devices[i]) == key(devices[j]))
                    return texts.text(first) + quoted(shownGsdText(devices[i].modelName)) + texts.text(second)
                           + quoted(shownGsdText(devices[j].modelName));
        return std::nullopt;
    };
    if (auto failure = duplicate([](const Slave &d) { return d.address; }, 188, 189))
        return failure;
    if (hasModbusId(variant))
        if (auto failure = duplicate([](const Slave &d) { return d.modbusAddress; }, 190, 191))
            return failure;
    const auto broadcast = std::count_if(devices.begin(), devices.end(), [](const Slave &d) { return d.sendBroadcast; });
    if (broadcast > 1)
        return texts.text(877);
    return std::nullopt;
}

QString gsdFolder(const QString &projectDir) { return projectDir + QStringLiteral("/GSD_File"); }

std::optional<QString> copyGsdIntoProject(const QString &chosen, const QString &gsdDir, const LanguageTable &texts,
                                          UserPrompt &prompt)
{
    // A GSD_File that is a link would carry the copy out of the project.
    if (const FileResult folder = requireRealFolder(gsdDir); !folder) {
        prompt.error(folder.message);
        return std::nullopt;
    }
    const QString target = gsdDir + QLatin1Char('/') + QFileInfo(chosen).fileName();
    if (QDir::cleanPath(QFileInfo(chosen).absoluteFilePath())
            .compare(QDir::cleanPath(QFileInfo(target).absoluteFilePath()), Qt::CaseInsensitive)
        == 0)
        return target;
    if (QFileInfo::exists(target) && !prompt.question(texts.text(185)))
        return std::nullopt;
    QFile source(chosen);
    if (!source.open(QIODevice::ReadOnly)) {
        prompt.error(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(chosen), source.errorString()));
        return std::nullopt;
    }
    // Written whole or not at all, so a failed copy keeps the other slaves' file.
    if (FileResult r = saveFileAtomically(target, source.readAll()); !r) {
        prompt.error(r.message);
        return std::nullopt;
    }
    return target;
}

std::optional<QString> slaveGsdPath(const QString &projectDir, const Slave &device)
{
    const QString name = device.gsdFileName;
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == u"."
        || name == u"..")
        return std::nullopt;
    const QString path = gsdFolder(projectDir) + QLatin1Char('/') + name;
    if (leadsOutside(path, projectDir))
        return std::nullopt;
    return path;
}

QStringList slaveCheckFailures(const Slave &device, const LanguageTable &texts)
{
    QStringList failures;
    if (device.address < 0 || device.address > 126)
        failures << texts.text(333);
    if (device.resetOnModbusTimeout == 1 && (device.modbusTimeout < 100 || device.modbusTimeout > 8000000))
        failures << texts.text(332);
    if (device.sendBroadcast && device.inputLength != 0)
        failures << texts.text(876);
    return failures;
}

QStringList networkCheckFailures(const AppContext &context)
{
    ProfibusNetwork network;
    network.clear();
    if (FileResult r = network.load(context.files, context.variant); !r)
        return {r.message};
    QStringList failures;
    if (auto failure = checkAddresses(network.slaves, context.variant, context.language))
        failures << *failure;
    for (const Slave &d : network.slaves)
        for (const QString &f : slaveCheckFailures(d, context.language))
            failures << slaveNodeText(d, context.variant, context.language) + QStringLiteral(": ") + f;
    return failures;
}

} // namespace gw
