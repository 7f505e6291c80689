// Intel HEX files.
#include "support.h"

using namespace Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CByteBuffer file;
    file.Append(data, size);
    CFWBuffer buffer;
    const bool loaded = buffer.Parse(file);

    const size_t blocks = buffer.CountBlocks();
    Require(loaded == (blocks != 0) && blocks * CFWBuffer::kBlockSize <= CFWBuffer::kFlashSize);
    for (size_t block = 0; block < blocks; ++block)
        buffer.GetBlock(block);
    return 0;
}
