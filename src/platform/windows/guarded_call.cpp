// GCC has no __try, so the frame that owns the exception handler is written in assembler. A vectored handler would
// be simpler, but would also see the exceptions that the application means to handle itself.
#include "platform/process.h"

#include <windows.h>

#include <malloc.h>

extern "C"
{
    /// Calls `function(argument)`. @return 0, or the code of the exception that left it.
    uint32_t QuorvanGuardedFrame(void (*function)(void*), void* argument);
    void QuorvanGuardedFrameEnd();

    EXCEPTION_DISPOSITION QuorvanGuardedFrameHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*,
                                                     DISPATCHER_CONTEXT* dispatcher)
    {
        CONTEXT scratch;
        RtlUnwindEx(frame, reinterpret_cast<void*>(&QuorvanGuardedFrameEnd), record,
                    reinterpret_cast<void*>(uintptr_t{record->ExceptionCode}), &scratch, dispatcher->HistoryTable);
        return ExceptionContinueSearch;
    }
}

asm(R"(
    .text
    .globl QuorvanGuardedFrame
    .globl QuorvanGuardedFrameEnd
    .seh_proc QuorvanGuardedFrame
QuorvanGuardedFrame:
    subq $40, %rsp
    .seh_stackalloc 40
    .seh_endprologue
    .seh_handler QuorvanGuardedFrameHandler, @except
    movq %rcx, %rax
    movq %rdx, %rcx
    call *%rax
    xorl %eax, %eax
QuorvanGuardedFrameEnd:
    nop
    addq $40, %rsp
    ret
    .seh_endproc
)");

namespace ZRV::Platform
{

std::optional<uint32_t> CallGuarded(void (*function)(void*), void* argument)
{
    struct Call
    {
        void (*function)(void*);
        void* argument;
        bool returned = false;
    } call{function, argument};

    // Our own compiler's exceptions are caught the ordinary way, which also frees them.
    const auto run = [](void* pointer) {
        auto* self = static_cast<Call*>(pointer);
        try
        {
            self->function(self->argument);
            self->returned = true;
        }
        catch (...)
        {
        }
    };
    const uint32_t code = QuorvanGuardedFrame(run, &call);
    if (call.returned)
        return std::nullopt;
    if (code == EXCEPTION_STACK_OVERFLOW)
        _resetstkoflw();
    return code != 0 ? code : kCppExceptionCode;
}

} // namespace ZRV::Platform
