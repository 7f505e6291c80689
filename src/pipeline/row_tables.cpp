#include "pipeline/row_tables.h"

#include "camera/channel_image.h"

namespace ZRV::SDK
{

ResultCode CRowTables::SetNucTable(std::span<const NucCoefficients> records, int32_t bits, int32_t imageHeight)
{
    constexpr int32_t kMaxBits = 16;
    const CLockGuard guard(tableLock);
    if (bits < 0 || bits > kMaxBits)
        return QC_ERR_FAILED;
    if (records.size() != nucRecords.size() || bits != nucBits)
        RemoveNucTable();
    if (std::ssize(records) != imageHeight || !IsUsableSize(int64_t{1} << bits, imageHeight))
        return QC_ERR_FAILED;

    try
    {
        rowLuts.Resize(records.size() << bits);
        nucRecords.assign(records.begin(), records.end());
    }
    catch (...)
    {
        RemoveNucTable();
        return QC_ERR_FAILED;
    }
    nucBits = bits;
    BuildTables();
    return QC_OK;
}

void CRowTables::RemoveNucTable()
{
    const CLockGuard guard(tableLock);
    nucRecords.clear();
    nucBits = 0;
    rowLuts.Release();
}

std::vector<NucCoefficients> CRowTables::GetNucTable(size_t rows) const
{
    const CLockGuard guard(tableLock);
    std::vector<NucCoefficients> records = nucRecords;
    records.resize(rows);
    return records;
}

void CRowTables::ReverseRows()
{
    const CLockGuard guard(tableLock);
    std::ranges::reverse(nucRecords);
    BuildTables();
}

void CRowTables::SetRowCopyList(std::vector<RowCopy> list)
{
    const CLockGuard guard(tableLock);
    rowCopyList = std::move(list);
}

std::vector<RowCopy> CRowTables::GetRowCopyList() const
{
    const CLockGuard guard(tableLock);
    return rowCopyList;
}

void CRowTables::BuildTables()
{
    const auto table = [&](size_t row) { return std::span(rowLuts).subspan(row << nucBits, size_t{1} << nucBits); };
    for (size_t row = 0; row < nucRecords.size(); ++row)
        FillRowTable(table(row), nucRecords[row]);
    for (const RowCopy copy : rowCopyList)
        if (copy.FitsIn(nucRecords.size()) && copy.destinationRow != copy.sourceRow)
            std::ranges::copy(table(copy.sourceRow), table(copy.destinationRow).begin());
}

} // namespace ZRV::SDK
