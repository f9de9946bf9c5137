// Fuzz target: the message box's typing over any text and speaker name, stepped by the text layer
// into an image, with page turns, held buttons and releases between the steps. Typing must reach
// the end of every text without reading or writing outside its buffers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/mesgbox_typing.h"
#include "media/text.h"
#include "media/video.h"

namespace {
class ImageStepper : public MessageTextStepper {
public:
    explicit ImageStepper(VIDEO& image) : image_(image) {}
    int Step(int x, int y, const char* text, int& consumed, int& advance) override {
        return DrawTextStep(image_, x, y, text, 0, &consumed, &advance);
    }

private:
    VIDEO& image_;
};
}  // namespace

// Input: byte 0 the characters per line, byte 1 the pattern of held buttons and releases, then
// the speaker name up to the first NUL, then the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static VIDEO image;
    if (!image.GetBuffer() && !image.Create(640, 480)) return 0;
    ImageStepper stepper(image);

    const char* rest = reinterpret_cast<const char*>(data + 2);
    std::string tail(rest, size - 2);
    size_t split = tail.find('\0');
    std::string name = split == std::string::npos ? "" : tail.substr(0, split);
    std::string text = split == std::string::npos ? tail : tail.substr(split + 1);

    MessageTyping box;
    box.Init(112, 70, data[0] % 40);
    uint32_t now = 0;
    box.SetText(text.c_str(), now);
    box.SetSpeaker(name.c_str());
    const uint8_t controls = data[1];
    for (int i = 0; i < 20000 && !box.finished; ++i) {
        now += uint32_t(kMessageTypingDelayMs + 1);
        box.Paint(now, i, stepper);
        if (box.pageFull) box.Advance();
        if ((controls >> (i % 8)) & 1) box.HoldButton();
        if (i % 5 == 0 && (controls & 0x80)) box.Advance();
        if (box.textPos > box.textLength || box.textLength >= kMessageTextCapacity) __builtin_trap();
    }
    if (!box.finished) __builtin_trap();
    return 0;
}
