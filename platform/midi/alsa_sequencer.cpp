/*
 * Lists sequencer ports by name and plays short messages to one of them as sequencer events.
 * Listing and opening each start a sequencer client of their own, and the walk over the ports
 * skips that client. Opening looks the port up by name again, creates a local port, connects it to
 * the target and hands the client to the output object, which keeps it open. Messages go to
 * whatever is subscribed to the local port, so the connection has to exist before the first one is
 * sent.
 */
#include "platform/midi/alsa_sequencer.h"

#include "platform/text_encoding.h"

#include <alsa/asoundlib.h>

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace platform::midi {

namespace {

// One deleter serves three handle types: the pointer type selects the matching ALSA call.
struct AlsaDeleter {
    void operator()(snd_seq_t* seq) const { snd_seq_close(seq); }
    void operator()(snd_seq_client_info_t* info) const { snd_seq_client_info_free(info); }
    void operator()(snd_seq_port_info_t* info) const { snd_seq_port_info_free(info); }
};

using SequencerHandle = std::unique_ptr<snd_seq_t, AlsaDeleter>;

void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The library reports failures on stderr (such as a missing /dev/snd/seq on
// every open); the program reports them through its result codes instead.
void silenceAlsaLog()
{
    // The handler is a process-wide setting, so one call is enough; call_once also makes a
    // concurrent first caller wait until it is set.
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(quietAlsaError); });
}

SequencerHandle openSequencer()
{
    silenceAlsaLog();
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
        return nullptr;
    // Wrapped only after a successful open, so the deleter never closes a handle that was not
    // opened.
    SequencerHandle handle(seq);
    snd_seq_set_client_name(seq, "Tirvonote");
    return handle;
}

// Good only for the moment: these numbers are looked up by name for each open and not stored.
struct PortAddress {
    int client;
    int port;
};

// Calls `visit` with the name and address of every port of other clients
// that has all of `capabilities`.
void forEachPort(snd_seq_t* seq, unsigned capabilities,
    const std::function<void(const std::string&, PortAddress)>& visit)
{
    snd_seq_client_info_t* clientRaw = nullptr;
    snd_seq_port_info_t* portRaw = nullptr;
    if (snd_seq_client_info_malloc(&clientRaw) < 0)
        return;
    std::unique_ptr<snd_seq_client_info_t, AlsaDeleter> clientInfo(clientRaw);
    if (snd_seq_port_info_malloc(&portRaw) < 0)
        return;
    std::unique_ptr<snd_seq_port_info_t, AlsaDeleter> portInfo(portRaw);

    const int self = snd_seq_client_id(seq);
    // Each query moves on to the next client after the number held in the info, so -1 makes the
    // first query start at the lowest one. A negative result ends the walk.
    snd_seq_client_info_set_client(clientRaw, -1);
    while (snd_seq_query_next_client(seq, clientRaw) >= 0) {
        const int client = snd_seq_client_info_get_client(clientRaw);
        if (client == SND_SEQ_CLIENT_SYSTEM || client == self)
            continue;
        const std::string clientName = snd_seq_client_info_get_name(clientRaw);
        snd_seq_port_info_set_client(portRaw, client);
        // The port search restarts at -1 for each client; otherwise it would go on from the last
        // port of the previous one.
        snd_seq_port_info_set_port(portRaw, -1);
        while (snd_seq_query_next_port(seq, portRaw) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(portRaw);
            // Every requested bit must be present: a port with WRITE but not SUBS_WRITE fails
            // kAcceptsMidi, because others may not subscribe to it.
            if ((caps & capabilities) != capabilities || (caps & SND_SEQ_PORT_CAP_NO_EXPORT) != 0)
                continue;
            // Converting here gives the listed names and the ones findPort compares the same
            // encoding, so a stored name can match exactly.
            const std::string name = utf8ToCp1252(clientName + ":" + snd_seq_port_info_get_name(portRaw));
            visit(name, {client, snd_seq_port_info_get_port(portRaw)});
        }
    }
}

// The SUBS bits matter as much as the plain ones: they allow the lasting connection that open
// makes.
constexpr unsigned kAcceptsMidi = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned kSendsMidi = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;

std::vector<std::string> portNames(unsigned capabilities)
{
    std::vector<std::string> names;
    // Without a sequencer the handle is null and the list stays empty.
    if (const SequencerHandle seq = openSequencer())
        forEachPort(seq.get(), capabilities, [&](const std::string& name, PortAddress) { names.push_back(name); });
    return names;
}

std::optional<PortAddress> findPort(snd_seq_t* seq, const std::string& wanted)
{
    std::optional<PortAddress> found;
    forEachPort(seq, kAcceptsMidi, [&](const std::string& name, PortAddress address) {
        // The walk cannot be stopped early, so later matches are ignored: of two ports with the
        // same name, the first one found wins.
        if (!found && name == wanted)
            found = address;
    });
    return found;
}

// Our own port, connected to one port that accepts MIDI.
class SequencerOutput final : public MidiOutput {
public:
    SequencerOutput(SequencerHandle seq, int port)
        : seq_(std::move(seq))
        , port_(port)
    {
    }

    MidiError reset() override
    {
        // Sends 3 controllers on 16 channels, 48 messages in all. A failure does not end the loop,
        // so the remaining channels are still silenced; the last error is the one returned. The
        // values are in range by construction, so they go straight to deliver.
        constexpr int kSustainPedal = 64, kAllSoundOff = 120, kAllNotesOff = 123;
        MidiError result = MidiError::None;
        for (int channel = 0; channel < 16; ++channel) {
            for (const int controller : {kSustainPedal, kAllSoundOff, kAllNotesOff}) {
                const MidiError error = deliver({kControlChange | channel, controller, 0});
                if (error != MidiError::None)
                    result = error;
            }
        }
        return result;
    }

private:
    // Builds one event per message. For a pitch bend the two 7-bit halves are joined first: data 0
    // and 64 give 64 * 128 = 8192, sent as 0, while 127 and 127 give 16383, sent as 8191.
    MidiError deliver(const ShortMessage& m) override
    {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_source(&event, port_);
        // Addressed to the port's subscribers rather than to a fixed client and port, and direct,
        // so it bypasses the queues and their timing.
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        const int channel = messageChannel(m);
        switch (messageType(m)) {
        case kNoteOff: snd_seq_ev_set_noteoff(&event, channel, m.data1, m.data2); break;
        case kNoteOn: snd_seq_ev_set_noteon(&event, channel, m.data1, m.data2); break;
        case kKeyPressure: snd_seq_ev_set_keypress(&event, channel, m.data1, m.data2); break;
        case kControlChange: snd_seq_ev_set_controller(&event, channel, m.data1, m.data2); break;
        case kProgramChange: snd_seq_ev_set_pgmchange(&event, channel, m.data1); break;
        case kChannelPressure: snd_seq_ev_set_chanpress(&event, channel, m.data1); break;
        // The sequencer's bend is signed around the centre, 8192 on the wire.
        case kPitchBend: snd_seq_ev_set_pitchbend(&event, channel, (m.data1 | (m.data2 << 7)) - 8192); break;
        default: return MidiError::InvalidParam;
        }
        // The direct call skips the output buffer, so no drain is needed afterwards.
        return snd_seq_event_output_direct(seq_.get(), &event) < 0 ? MidiError::NoDevice : MidiError::None;
    }

    SequencerHandle seq_;
    int port_;
};

} // namespace

std::vector<std::shared_ptr<MidiDevice>> sequencerOutputDevices()
{
    std::vector<std::shared_ptr<MidiDevice>> devices;
    for (std::string& name : portNames(kAcceptsMidi))
        devices.push_back(std::make_shared<SequencerDevice>(std::move(name)));
    return devices;
}

std::vector<std::string> sequencerInputNames()
{
    return portNames(kSendsMidi);
}

SequencerDevice::SequencerDevice(std::string name)
    : name_(std::move(name))
{
}

MidiError SequencerDevice::open(std::unique_ptr<MidiOutput>& output)
{
    SequencerHandle seq = openSequencer();
    if (!seq)
        return MidiError::NoDevice;
    const auto target = findPort(seq.get(), name_);
    if (!target)
        return MidiError::NoDevice;
    // The capabilities are seen from the other side: others read from this port, so an output
    // needs the sending set.
    const int port = snd_seq_create_simple_port(seq.get(), "Playback", kSendsMidi,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0)
        return MidiError::NoMemory;
    // On any early return the handle closes the client, which takes its port along, and `output`
    // is left untouched.
    if (snd_seq_connect_to(seq.get(), port, target->client, target->port) < 0)
        return MidiError::NoDevice;
    output = std::make_unique<SequencerOutput>(std::move(seq), port);
    return MidiError::None;
}

} // namespace platform::midi
