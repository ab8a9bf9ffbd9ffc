#include "sound/system_midi_output.h"

namespace vonel {

namespace {
class SilentOutput final : public MidiOutput {
public:
    void open() override {}
    void sendShortMessage(uint32_t) override {}
    void close() override {}
};
} // namespace

std::unique_ptr<MidiOutput> makeSystemMidiOutput()
{
    return std::make_unique<SilentOutput>();
}

} // namespace vonel
