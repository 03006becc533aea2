#pragma once

#include <array>
#include <cstdint>

#include <QList>
#include <QStringList>

#include "compiler/byte_image.h"

namespace gw {

class CommParametersReader;
class XmlFileCache;

inline constexpr int kBacnetTypeCount = 18;
inline constexpr qsizetype kBacnetImageSize = 67840;
inline constexpr qsizetype kBacnetTextAreaSize = 34816;
inline constexpr qsizetype kBacnetRecordSize = 16;
inline constexpr int kBacnetRecordSlots = 2048;
inline constexpr int kBdtEntries = 10;
inline constexpr qsizetype kBdtEntrySize = 12;
inline constexpr std::uint32_t kBank2LoadAddress = 0x4F700;

// The BACnet side of variant 7 (bank2.bin): the broadcast distribution
// table, the object records and the text area of their descriptions.
class BacnetImage {
public:
    // Object capacity and description length: 2047 objects of 16
    // characters, or 1023 of 32.
    explicit BacnetImage(bool longDescriptions = false);

    int capacity() const { return m_capacity; }
    int descriptionLimit() const { return m_longDescriptions ? 32 : 16; }
    std::uint32_t textAreaAddress() const;
    const std::array<std::uint32_t, kBacnetTypeCount> &counts() const { return m_counts; }
    int objectCount() const { return m_objects; }

    // Reads BACnet_SetAccess.xml; a missing file gives no objects. Raises
    // CompileError on missing sections, numbers that are none or do not fit
    // their field, or more objects than the gateway holds. Given the slave
    // addresses of the network, a row naming another address is compiled
    // as it stands and named in warnings().
    // The file is streamed, never held parsed, through `cache` when given.
    void compileObjects(const QString &setAccessPath, const QList<int> *slaveAddresses = nullptr,
                        XmlFileCache *cache = nullptr);
    const QStringList &warnings() const { return m_warnings; }
    // Reads BACnet_BDT.xml into the ten table entries; a missing file leaves
    // them zero. More than ten rows raise CompileError.
    void compileBdt(const QString &bdtPath, XmlFileCache *cache = nullptr);
    QByteArray serialise() const;

private:
    struct MapRow;
    class MapRows;
    // `ordinal` counts read rows first, then write rows.
    void addObject(const MapRow &row, int type, bool write, int ordinal);
    void warnOfMissingSlave(const MapRow &row, const QString &section);
    [[noreturn]] void refuseObjectCount() const;

    bool m_longDescriptions;
    int m_capacity;
    int m_objects = 0;
    ByteImage m_records;
    ByteImage m_text;
    qsizetype m_textPosition = 1;
    ByteImage m_table;
    std::array<std::uint32_t, kBacnetTypeCount> m_counts{};
    const QList<int> *m_slaveAddresses = nullptr;
    QStringList m_warnings;
};

// Stores the 18 counts into the variant-7 general block.
void storeBacnetCounts(ByteImage &generalBlock, const std::array<std::uint32_t, kBacnetTypeCount> &counts);

} // namespace gw
