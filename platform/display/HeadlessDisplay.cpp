/*
 * Keeps each form window as a record in a map under an id counted up from 1 and never reused, so
 * tests can read back captions, visibility and presented pixels. Input events and the pointer
 * share one mutex: PushInput and SetPointer may run on another thread while NextInput waits on the
 * condition variable. Message, error and confirmation boxes become lines on the borrowed streams,
 * each flushed at once. Confirm reads its answer from the input stream only when that stream is a
 * terminal.
 */
#include "platform/display/HeadlessDisplay.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/display/TypedAnswer.h"

namespace {

bool IsTerminal(std::FILE* stream)
{
    // A null stream counts as no terminal, so Confirm and Beep take their quiet paths.
    return stream && isatty(fileno(stream)) == 1;
}

void WriteLine(std::FILE* stream, const std::string& text)
{
    if (!stream)
        return;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Reads one line of any length; false at end of input with nothing read.
bool ReadLine(std::FILE* stream, std::string& line)
{
    line.clear();
    int c;
    while ((c = std::fgetc(stream)) != EOF) {
        if (c == '\n')
            return true;
        line.push_back(char(c));
    }
    // A last line without a newline still counts. A '\r' before the newline stays in the line for
    // MeansYes to trim.
    return !line.empty();
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(THeadlessStreams streams) : FStreams(streams) {}

TWindowId HeadlessDisplay::CreateFormWindow(const TWindowOptions& options)
{
    TWindowId id = FNextId++;
    FWindows[id].Options = options;
    return id;
}

void HeadlessDisplay::DestroyFormWindow(TWindowId window)
{
    FWindows.erase(window);
}

THeadlessWindow* HeadlessDisplay::Find(TWindowId window)
{
    auto it = FWindows.find(window);
    return it == FWindows.end() ? nullptr : &it->second;
}

const THeadlessWindow* HeadlessDisplay::FindWindow(TWindowId window) const
{
    auto it = FWindows.find(window);
    return it == FWindows.end() ? nullptr : &it->second;
}

void HeadlessDisplay::SetCaption(TWindowId window, const std::string& caption)
{
    if (THeadlessWindow* w = Find(window))
        w->Options.Caption = caption;
}

void HeadlessDisplay::ShowFormWindow(TWindowId window, bool visible)
{
    if (THeadlessWindow* w = Find(window))
        w->Visible = visible;
}

void HeadlessDisplay::Present(TWindowId window, const std::uint32_t* pixels, int width, int height)
{
    THeadlessWindow* w = Find(window);
    if (!w)
        return;
    // A missing or empty buffer is recorded as 0×0 with no pixels, yet it still counts as a
    // present; a 3×2 buffer copies 6 words.
    if (!pixels || width <= 0 || height <= 0) {
        width = height = 0;
        pixels = nullptr;
    }
    w->Width = width;
    w->Height = height;
    w->Pixels.assign(pixels, pixels + size_t(width) * size_t(height));
    ++w->PresentCount;
}

void HeadlessDisplay::AcceptDroppedFiles(TWindowId window, bool accept)
{
    if (THeadlessWindow* w = Find(window))
        w->AcceptsDroppedFiles = accept;
}

void HeadlessDisplay::SetPointer(TWindowId window, const TPointerState& state)
{
    std::lock_guard<std::mutex> lock(FQueueLock);
    FPointerWindow = window;
    FPointer = state;
}

void HeadlessDisplay::ClearPointer()
{
    std::lock_guard<std::mutex> lock(FQueueLock);
    FPointerWindow = 0;
}

bool HeadlessDisplay::QueryPointer(TWindowId window, TPointerState& state)
{
    std::lock_guard<std::mutex> lock(FQueueLock);
    // Id 0 stands for no pointer, so it never matches, and a window that has been destroyed no
    // longer answers either.
    if (window == 0 || window != FPointerWindow || !Find(window))
        return false;
    state = FPointer;
    return true;
}

void HeadlessDisplay::PushInput(const TInputEvent& event)
{
    {
        std::lock_guard<std::mutex> lock(FQueueLock);
        FQueue.push_back(event);
    }
    // Notified after the lock is released, so the woken NextInput can take the lock at once.
    FQueueChanged.notify_one();
}

bool HeadlessDisplay::NextInput(TInputEvent& event, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(FQueueLock);
    // A timeout of zero or less never waits, and the predicate keeps a spurious wake from
    // returning early with an empty queue.
    if (FQueue.empty() && timeoutMs > 0)
        FQueueChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !FQueue.empty(); });
    if (FQueue.empty())
        return false;
    event = std::move(FQueue.front());
    FQueue.pop_front();
    return true;
}

void HeadlessDisplay::MessageBox(const std::string&, const std::string& text)
{
    WriteLine(FStreams.Out, text);
}

void HeadlessDisplay::ErrorBox(const std::string& caption, const std::string& text)
{
    WriteLine(FStreams.Err, caption + ": " + text);
}

TConfirmAnswer HeadlessDisplay::Confirm(const std::string&, const std::string& text)
{
    std::string prompt = text + " (y/n) ";
    // The preset answer is checked before the terminal test, so it works with input redirected
    // too.
    if (std::optional<bool> preset = TestAutoAnswer()) {
        WriteLine(FStreams.Out, prompt);
        return *preset ? TConfirmAnswer::Yes : TConfirmAnswer::No;
    }
    if (!IsTerminal(FStreams.In)) {
        WriteLine(FStreams.Out, prompt);
        return TConfirmAnswer::No;
    }
    if (FStreams.Out) {
        // The prompt gets no newline here, so the typed answer follows it on the same line.
        std::fputs(prompt.c_str(), FStreams.Out);
        std::fflush(FStreams.Out);
    }
    std::string line;
    if (!ReadLine(FStreams.In, line)) {
        // End of input (Ctrl+D): end the prompt's line so the next output starts clean.
        WriteLine(FStreams.Out, "");
        return TConfirmAnswer::No;
    }
    return MeansYes(line) ? TConfirmAnswer::Yes : TConfirmAnswer::No;
}

void HeadlessDisplay::Beep()
{
    if (IsTerminal(FStreams.Err)) {
        std::fputc('\a', FStreams.Err);
        std::fflush(FStreams.Err);
    }
}
