// The look-up tables that correct each row of a channel's image.
#pragma once

#include "camera/nuc.h"
#include "foundation/heap_vector.h"
#include "foundation/locks.h"

#include <quorvan/base.h>

namespace ZRV::SDK
{

/// A row that the detector cannot deliver, and the one that stands in for it. Laid out as in a profile file.
struct RowCopy
{
    bool FitsIn(size_t rows) const { return destinationRow < rows && sourceRow < rows; }

    uint32_t destinationRow;
    uint32_t sourceRow;
};

/// The tables, for as long as their lock is held.
struct RowLookup
{
    /// A value beyond the table takes its last entry.
    uint16_t Correct(size_t row, uint16_t value) const
    {
        return tables[row * tableSize + std::min<size_t>(value, tableSize - 1)];
    }

    const uint16_t* tables;
    size_t tableSize;
    size_t rows; ///< 0 without a table.
};

/// Any thread may use it.
class CRowTables
{
public:
    /// Takes one record for each row of the image, and builds tables of 2^bits entries.
    /// @return QC_OK or QC_ERR_FAILED. A table of another shape is gone even after a failure.
    ResultCode SetNucTable(std::span<const NucCoefficients> records, int32_t bits, int32_t imageHeight);
    void RemoveNucTable();

    /// Rows beyond the table get the record that changes nothing.
    std::vector<NucCoefficients> GetNucTable(size_t rows) const;

    /// Keeps each row's correction with it when the image is turned upside down.
    void ReverseRows();

    /// Holds for the tables that are built from now on.
    void SetRowCopyList(std::vector<RowCopy> list);
    std::vector<RowCopy> GetRowCopyList() const;

    /// Calls function(RowLookup) under the lock.
    template <class Function>
    void Use(Function&& function) const
    {
        const CLockGuard guard(tableLock);
        function(RowLookup{rowLuts.data(), size_t{1} << nucBits, nucRecords.size()});
    }

private:
    void BuildTables();

    mutable Threading::CCriticalSection tableLock; ///< Guards everything.
    std::vector<NucCoefficients> nucRecords;
    int32_t nucBits = 0;
    CHeapVector<uint16_t> rowLuts;
    std::vector<RowCopy> rowCopyList;
};

} // namespace ZRV::SDK
