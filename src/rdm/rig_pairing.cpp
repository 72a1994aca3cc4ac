/*
 * Matches rig fixtures to the RDM devices found by discovery and gives a reason for whatever stays
 * unmatched. discoverRig scans each rig universe the daemon lists. pairRig hands those results to
 * a one-shot Pairer that keeps one Pool per discovered universe, marks devices taken as fixtures
 * claim them, and keeps one reason per fixture in why_. Fixtures with a UID are paired first, so
 * they claim their devices before the fixtures paired by order look for free ones. storePairedUids
 * afterwards writes the UIDs found by order back into the fixtures.
 */
#include "rdm/rig_pairing.h"

#include "rdm/error.h"
#include "rdm/uid.h"
#include "types/text.h"
#include "types/quoted.h"

#include <algorithm>
#include <map>
#include <set>

namespace rdm {

namespace {

// The devices of one universe and which of them are paired.
struct Pool {
    // Points into the UniverseDevices passed to the Pairer, which must outlive it; taken runs
    // parallel to found->devices.
    const UniverseDevices* found = nullptr;
    std::vector<bool> taken;

    // Linear search on the exact UID string; gives the device's index, or none.
    std::optional<std::size_t> find(const std::string& uid) const
    {
        const auto& devices = found->devices;
        const auto at = std::find_if(devices.begin(), devices.end(), [&](const Device& d) { return d.uid == uid; });
        return at == devices.end() ? std::nullopt : std::optional(static_cast<std::size_t>(at - devices.begin()));
    }
};

class Pairer {
public:
    // Pools are keyed by universe number; a universe listed twice in found keeps the last entry.
    // why_ starts with one empty reason per fixture.
    Pairer(const std::vector<rig::Fixture>& fixtures, const std::vector<UniverseDevices>& found,
        const std::optional<std::vector<std::string>>& order)
        : fixtures_(fixtures), order_(order), why_(fixtures.size())
    {
        for (const UniverseDevices& universe : found)
            pools_[universe.universe] = {&universe, std::vector<bool>(universe.devices.size())};
    }

    Pairing pair()
    {
        std::vector<std::size_t> byOrder;
        for (std::size_t i = 0; i < fixtures_.size(); ++i) {
            // A fixture whose UID is blank after trimming waits for order pairing; the others are
            // paired by UID at once, so UID claims come first.
            if (types::trimmed(fixtures_[i].rdmUid).empty())
                byOrder.push_back(i);
            else
                pairByUid(i);
        }
        // stable_sort keeps rig order among fixtures with the same universe and address. Example:
        // fixtures 0 (u1, a20), 1 (u1, a1) and 2 (u1, a1) are tried as 1, 2, 0.
        std::stable_sort(byOrder.begin(), byOrder.end(), [this](std::size_t a, std::size_t b) {
            return std::pair(fixtures_[a].universe, fixtures_[a].address)
                < std::pair(fixtures_[b].universe, fixtures_[b].address);
        });
        for (const std::size_t i : byOrder)
            pairByOrder(i);

        // Final order is universe, then address, then fixture index; the index breaks ties, so the
        // result of std::sort is fully determined.
        std::sort(pairing_.pairs.begin(), pairing_.pairs.end(), [this](const FixturePair& a, const FixturePair& b) {
            const rig::Fixture& x = fixtures_[a.fixture];
            const rig::Fixture& y = fixtures_[b.fixture];
            return std::tuple(x.universe, x.address, a.fixture) < std::tuple(y.universe, y.address, b.fixture);
        });
        // A non-empty reason marks an unpaired fixture; reasons are set only on the paths that
        // leave a fixture unpaired.
        for (std::size_t i = 0; i < fixtures_.size(); ++i)
            if (!why_[i].empty())
                pairing_.unpairedFixtures.push_back({i, why_[i]});
        // Untaken devices come out in map order (ascending universe), then in device index order
        // within each pool.
        for (const auto& [universe, pool] : pools_)
            for (std::size_t d = 0; d < pool.taken.size(); ++d)
                if (!pool.taken[d])
                    pairing_.unpairedDevices.push_back({universe, pool.found->devices[d], leftOverWhy(universe, d)});
        // Moves the result out, so pair() is meant to be called once.
        return std::move(pairing_);
    }

private:
    // The pool of the fixture's universe; nullptr, with the fixture's reason
    // set, when that universe was not discovered.
    Pool* poolOf(std::size_t fixture)
    {
        const int universe = fixtures_[fixture].universe;
        // A universe of 0 or below counts as not discovered instead of being cast to a huge
        // unsigned value.
        const auto pool = universe > 0 ? pools_.find(static_cast<unsigned>(universe)) : pools_.end();
        if (pool == pools_.end())
            why_[fixture] = "universe " + std::to_string(universe) + " was not discovered";
        else if (!pool->second.found->failure.empty())
            why_[fixture] = pool->second.found->failure;
        else
            return &pool->second;
        return nullptr;
    }

    void take(std::size_t fixture, Pool& pool, std::size_t device, PairedBy by)
    {
        pool.taken[device] = true;
        pairing_.pairs.push_back({fixture, pool.found->universe, pool.found->devices[device], by});
    }

    void pairByUid(std::size_t fixture)
    {
        Pool* pool = poolOf(fixture);
        if (!pool)
            return;
        // The written UID is trimmed and made canonical before lookup, so a differently written
        // UID still finds its device; text that does not parse is quoted in the reason.
        const std::string_view written = types::trimmed(fixtures_[fixture].rdmUid);
        const std::optional<std::string> uid = canonicalUid(written);
        if (!uid) {
            why_[fixture] = "RDM UID " + types::quoted(written) + " is not a UID";
            return;
        }
        const std::optional<std::size_t> device = pool->find(*uid);
        if (!device) {
            why_[fixture] = "no device with UID " + *uid + " on universe " + std::to_string(pool->found->universe);
            // Every other pool is searched too, so the reason can say which universe the UID is
            // really on.
            for (const auto& [universe, other] : pools_)
                if (&other != pool && other.find(*uid))
                    why_[fixture] += " (it is on universe " + std::to_string(universe) + ")";
        } else if (pool->taken[*device]) {
            // Of two fixtures with the same UID, the first in rig order gets the device and the
            // second stays unpaired.
            why_[fixture] = "an earlier fixture has UID " + *uid;
        } else {
            take(fixture, *pool, *device, PairedBy::Uid);
        }
    }

    void pairByOrder(std::size_t fixture)
    {
        Pool* pool = poolOf(fixture);
        if (!pool)
            return;
        const std::string& type = fixtures_[fixture].type;
        // A blank type would match no device anyway; this check gives a clearer reason.
        if (types::trimmed(type).empty()) {
            why_[fixture] = "no type to find its device by";
            return;
        }
        // The first untaken matching device in the given order wins, so fixtures at lower
        // addresses claim earlier devices.
        for (const std::size_t device : ordered(*pool)) {
            if (!pool->taken[device] && modelMatches(pool->found->devices[device], type)) {
                take(fixture, *pool, device, PairedBy::Order);
                return;
            }
        }
        why_[fixture] = "no device of type " + types::quoted(types::trimmed(type)) + " left on universe "
            + std::to_string(pool->found->universe);
    }

    // The pool's devices in the order given.
    std::vector<std::size_t> ordered(const Pool& pool) const
    {
        std::vector<std::size_t> devices;
        // Without an order, every device is offered in discovery order.
        if (!order_) {
            for (std::size_t d = 0; d < pool.taken.size(); ++d)
                devices.push_back(d);
            return devices;
        }
        // With an order, only UIDs listed and found in this pool are offered, in list order;
        // devices not listed are never offered.
        for (const std::string& uid : *order_)
            if (const std::optional<std::size_t> device = pool.find(uid))
                devices.push_back(*device);
        return devices;
    }

    std::string leftOverWhy(unsigned universe, std::size_t device) const
    {
        const std::string& uid = pools_.at(universe).found->devices[device].uid;
        // A device missing from a given order is reported as such; otherwise no remaining fixture
        // of matching type claimed it.
        if (order_ && std::find(order_->begin(), order_->end(), uid) == order_->end())
            return "not in the order";
        return "no fixture of its model left on universe " + std::to_string(universe);
    }

    const std::vector<rig::Fixture>& fixtures_;
    const std::optional<std::vector<std::string>>& order_;
    std::map<unsigned, Pool> pools_;
    std::vector<std::string> why_;  // per fixture: why it is not paired; empty when it is
    Pairing pairing_;
};

}  // namespace

// Compares the trimmed type, ignoring case, to the trimmed model alone or to "manufacturer model".
// Example: manufacturer " Maker " and model "Spot" match both "maker spot" and "SPOT".
bool modelMatches(const Device& device, std::string_view type)
{
    const std::string_view wanted = types::trimmed(type);
    if (wanted.empty())
        return false;
    const std::string_view model = types::trimmed(device.model);
    const std::string joined = std::string(types::trimmed(device.manufacturer)) + ' ' + std::string(model);
    return types::equalsIgnoringCase(model, wanted) || types::equalsIgnoringCase(joined, wanted);
}

std::vector<unsigned> rigUniverses(const std::vector<rig::Fixture>& fixtures)
{
    // The set drops duplicates and sorts them; numbers outside
    // rig::kFirstUniverse..rig::kLastUniverse are left out.
    std::set<unsigned> universes;
    for (const rig::Fixture& fixture : fixtures)
        if (fixture.universe >= rig::kFirstUniverse && fixture.universe <= rig::kLastUniverse)
            universes.insert(static_cast<unsigned>(fixture.universe));
    return {universes.begin(), universes.end()};
}

std::vector<UniverseDevices> discoverRig(Bus& bus, const std::vector<rig::Fixture>& fixtures)
{
    // binary_search below requires this list sorted ascending.
    const std::vector<unsigned> listed = bus.universes();
    std::vector<UniverseDevices> found;
    for (const unsigned universe : rigUniverses(fixtures)) {
        // Every rig universe gets an entry, even when it fails, so pairing can give its fixtures
        // the reason.
        UniverseDevices& scan = found.emplace_back(UniverseDevices{universe, {}, {}});
        if (!std::binary_search(listed.begin(), listed.end(), universe)) {
            scan.failure = "OLA has no universe " + std::to_string(universe);
            continue;
        }
        // A discovery error on one universe becomes its failure text and the loop goes on.
        try {
            scan.devices = bus.discover(universe);
        } catch (const Error& error) {
            scan.failure = error.what();
        }
    }
    return found;
}

Pairing pairRig(const std::vector<rig::Fixture>& fixtures, const std::vector<UniverseDevices>& found,
    const std::optional<std::vector<std::string>>& order)
{
    return Pairer(fixtures, found, order).pair();
}

// Pairs made by UID are skipped because the fixture already holds a UID; a pair made by order
// counts only when the stored text differs.
std::size_t storePairedUids(std::vector<rig::Fixture>& fixtures, const std::vector<FixturePair>& pairs)
{
    std::size_t changed = 0;
    for (const FixturePair& pair : pairs) {
        std::string& uid = fixtures.at(pair.fixture).rdmUid;
        if (pair.by == PairedBy::Order && uid != pair.device.uid) {
            uid = pair.device.uid;
            ++changed;
        }
    }
    return changed;
}

}  // namespace rdm
