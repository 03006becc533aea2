#pragma once

#include <QList>
#include <QString>
#include <map>
#include <memory>

namespace gw {

class GsdFile;
class LanguageTable;
class Variant;
struct Slave;

namespace report {

struct ModuleRow {
    QString name;
    int inputBytes = 0;
    int outputBytes = 0;
    QString identifier; // the identifier bytes, "0x13 0x21"
};

struct ParameterRow {
    QString name;
    QString value; // the text of its text list where there is one
    bool atDefault = false;
};

// A slave as its editor shows it: the modules in slot order and its user
// parameters, read through the slave editor with the project's GSD copy.
struct SlaveDetails {
    QList<ModuleRow> modules;
    QList<ParameterRow> parameters;
    QString gsdProblem; // why the GSD file could not be read, or empty
};

SlaveDetails readSlaveDetails(const QString &projectDir, const Slave &slave, const LanguageTable &texts,
                              const Variant &variant);

// readSlaveDetails for the slaves of one project in turn: each GSD file is
// parsed once, however many slaves use it.
class SlaveDetailsReader {
public:
    SlaveDetailsReader(const QString &projectDir, const LanguageTable &texts, const Variant &variant);
    ~SlaveDetailsReader();
    SlaveDetailsReader(const SlaveDetailsReader &) = delete;
    SlaveDetailsReader &operator=(const SlaveDetailsReader &) = delete;

    SlaveDetails read(const Slave &slave);

private:
    const GsdFile &parsed(const QString &path);

    const QString m_projectDir;
    const LanguageTable &m_texts;
    const Variant &m_variant;
    std::map<QString, std::unique_ptr<GsdFile>> m_parsed;
};

} // namespace report

} // namespace gw
