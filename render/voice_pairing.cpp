// Which successive notes of a voice get a voice connection: where the voice
// moves to another part, where it crosses another voice of its part, and
// through the notes two voices of one band share for a while.
#include "render/core_view.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "render/element_words.h"

#include <map>
#include <utility>
#include <vector>

using namespace tn_words;

namespace {

using Head = std::size_t; // a position in the draw-object list

struct SVoiceEvent {
    int voice = 0;
    Head head = 0;
    bool start = true;
};

// Two voices v and w on one key, kept until they part: the heads they came from, the successive
// pairs of shared heads, and the earlier key of v minus that of w, which is never zero.
struct SUnison {
    Head vBefore = 0;
    Head wBefore = 0;
    std::vector<std::pair<Head, Head>> shared;
    int difference = 0;
};

// Also true for the Held shape. Notes it matches give no events, so they neither get connections
// nor count as a voice to be crossed.
bool IsGraceOrSmall(const CMIDIevent& n)
{
    const ConstNoteView note = AsNote(n);
    return note.ShapeIs(NoteShape::Grace) || note.ShapeIs(NoteShape::Held) || note.ClassIs(NoteClass::Small)
        || tn_attr::GraceNote.Of(n);
}

// Sweeps the notes in tick order and compares each voice's current note before a tick with the one
// after it. An object serves one Run, since events and connections stay in it afterwards.
class CVoicePairing {
public:
    CVoicePairing(const CDrawObjectList& list, const CTirvonDoc& doc, const CScoreEnds& ends)
        : list_(list)
        , doc_(doc)
        , ends_(ends)
    {
    }

    std::map<std::pair<Head, Head>, std::pair<int, int>> Run(
        std::map<const CMIDIevent*, std::map<int, const CTirvonDrawObject*>>& dots)
    {
        Collect(dots);
        for (const auto& [tick, list] : events_)
            Sweep(tick, list);
        return connections_;
    }

private:
    const CTirvonDrawObject& At(Head h) const { return list_.At(h); }
    int Key(Head h) const { return AsNote(*At(h).element).Key(); }
    int Tick(Head h) const { return At(h).GetTick(); }
    int Band(Head h) const
    {
        const CMIDItrack* part = doc_.GetPart(At(h).part);
        return part != nullptr ? part->band : -1;
    }

    void Collect(std::map<const CMIDIevent*, std::map<int, const CTirvonDrawObject*>>& dots)
    {
        for (Head h = 0; h < list_.GetCount(); ++h) {
            const CTirvonDrawObject& o = At(h);
            const CMIDIevent* n = o.element;
            if (o.ResolvedKind() != tn_kind::NoteHead || n == nullptr || n->type != tn_type::Note || n->IsAltered()
                || n->ndata <= 4 || NoteVoice(*n) <= 0)
                continue;
            // Objects labelled "." after the note's start go to dots, the first per tick winning,
            // and produce no events.
            const int tick = o.GetTick();
            if (tick > n->time && o.HasLabel(".")) {
                dots[n].try_emplace(tick, &o);
            } else if (tick == n->time && !o.HasLabel(".") && !o.HasLabel("v") && !IsGraceOrSmall(*n)) {
                const int end = ends_.ElementEnd(*n);
                // An empty note would put both events on one tick; without it, each end event
                // finds its start already swept.
                if (n->time < end) {
                    events_[n->time].push_back({NoteVoice(*n), h, true});
                    events_[end].push_back({NoteVoice(*n), h, false});
                }
            }
        }
    }

    // Keeps shifts that are already there, while Set overwrites them, so a unison's values win
    // over the plain 0, 0 of PairSteps in either order.
    void Add(Head from, Head to) { connections_.try_emplace({from, to}, 0, 0); }
    void Set(Head from, Head to, int startShift, int endShift) { connections_[{from, to}] = {startShift, endShift}; }

    // True if another voice, current both before and now, changes sides with v. With v going 60 to
    // 67 and w 64 to 62, 60 < 64 and 62 < 67, so they cross; equal keys do not count.
    bool Crosses(int v, Head p, Head c) const
    {
        for (const auto& [w, cw] : current_) {
            const auto pw = previous_.find(w);
            if (w == v || pw == previous_.end())
                continue;
            if ((Key(p) < Key(pw->second) && Key(cw) < Key(c)) || (Key(pw->second) < Key(p) && Key(c) < Key(cw)))
                return true;
        }
        return false;
    }

    void Sweep(int tick, const std::vector<SVoiceEvent>& list)
    {
        for (const SVoiceEvent& e : list) {
            auto& notes = sounding_[e.voice];
            if (e.start) {
                notes.emplace(Tick(e.head), e.head);
                continue;
            }
            for (auto it = notes.begin(); it != notes.end(); ++it)
                if (it->second == e.head) {
                    notes.erase(it);
                    break;
                }
            if (notes.empty())
                sounding_.erase(e.voice);
        }
        // A voice's current note is its latest started one still sounding. Several sounding from
        // that same start leave the voice without one, as does a rest, so no connection spans
        // either.
        current_.clear();
        for (const auto& [voice, notes] : sounding_) {
            const int latest = notes.rbegin()->first;
            if (notes.count(latest) == 1)
                current_[voice] = notes.rbegin()->second;
        }
        PairSteps(tick);
        FollowUnisons();
        StartUnisons(tick);
        // Copied last, since the steps above need the state before this tick.
        previous_ = current_;
    }

    void PairSteps(int tick)
    {
        for (const auto& [v, c] : current_) {
            const auto p = previous_.find(v);
            // A note held over, or an older one resurfacing when a later one ends, did not start
            // here.
            if (p == previous_.end() || Tick(c) != tick)
                continue;
            if (At(p->second).part != At(c).part || Crosses(v, p->second, c))
                Add(p->second, c);
        }
    }

    void FollowUnisons()
    {
        for (auto it = pending_.begin(); it != pending_.end();) {
            const auto [v, w] = it->first;
            SUnison& u = it->second;
            const auto cv = current_.find(v);
            const auto cw = current_.find(w);
            // A rest or chord in either voice drops the unison without setting its shifts.
            if (cv == current_.end() || cw == current_.end()) {
                it = pending_.erase(it);
                continue;
            }
            if (Key(cv->second) == Key(cw->second)) {
                const std::pair<Head, Head> pair{cv->second, cw->second};
                if (u.shared.empty() || u.shared.back() != pair)
                    u.shared.push_back(pair);
                ++it;
                continue;
            }
            EndUnison(u, cv->second, cw->second);
            it = pending_.erase(it);
        }
    }

    // Chains each voice from its note before, through the shared heads, to its note after. If the
    // voices keep their sides, the lower gets shift -1 and the upper 1 at the shared notes; if
    // they swap, both stay 0. Keys 60 and 67 meeting at 64 and leaving to 62 and 65 give v -1 and
    // w 1.
    void EndUnison(const SUnison& u, Head cv, Head cw)
    {
        int a = 0;
        int b = 0;
        const bool vLower = Key(cv) <= Key(cw);
        if ((u.difference <= 0) == vLower) {
            a = vLower ? -1 : 1;
            b = -a;
        }
        Head o = u.vBefore;
        Head t = u.wBefore;
        int shift = 0;
        for (const auto& [sv, sw] : u.shared) {
            // False where this voice held its head while the other restruck, which would otherwise
            // connect the head to itself.
            if (Tick(o) < Tick(sv))
                Set(o, sv, shift, a);
            if (Tick(t) < Tick(sw))
                Set(t, sw, -shift, b);
            o = sv;
            t = sw;
            shift = a;
        }
        if (Tick(o) < Tick(cv))
            Set(o, cv, a, 0);
        if (Tick(t) < Tick(cw))
            Set(t, cw, b, 0);
    }

    // Both notes must start at this tick on one key, in one band, coming from different keys;
    // joining a note already held starts nothing.
    void StartUnisons(int tick)
    {
        for (auto v = current_.begin(); v != current_.end(); ++v) {
            const auto pv = previous_.find(v->first);
            if (pv == previous_.end())
                continue;
            for (auto w = std::next(v); w != current_.end(); ++w) {
                const auto pw = previous_.find(w->first);
                if (Key(w->second) != Key(v->second) || Tick(v->second) != tick || Tick(w->second) != tick
                    || pw == previous_.end() || Key(pv->second) == Key(pw->second)
                    || Band(v->second) != Band(w->second))
                    continue;
                pending_.try_emplace({v->first, w->first},
                    SUnison{pv->second, pw->second, {{v->second, w->second}}, Key(pv->second) - Key(pw->second)});
            }
        }
    }

    const CDrawObjectList& list_;
    const CTirvonDoc& doc_;
    const CScoreEnds& ends_;
    std::map<int, std::vector<SVoiceEvent>> events_;
    std::map<int, std::multimap<int, Head>> sounding_;
    std::map<int, Head> current_;
    std::map<int, Head> previous_;
    std::map<std::pair<Head, Head>, std::pair<int, int>> connections_;
    std::map<std::pair<int, int>, SUnison> pending_;
};

} // namespace

void CTirvonCoreView::PairVoiceConnections()
{
    pairingDots_.clear();
    CVoicePairing pairing(drawObjects_, doc_, stemLayout_.GetScoreEnds());
    // Run fills pairingDots_ with pointers to draw objects, and they stay there until the
    // connections are made.
    const auto connections = pairing.Run(pairingDots_);
    for (const auto& [pair, shifts] : connections)
        ConnectNotes(drawObjects_.At(pair.first), drawObjects_.At(pair.second), shifts.first, shifts.second);
    pairingDots_.clear();
}
