// Feeds outside bytes to every kind's state text and steps the entity, so
// that no received state can crash the parsers or the motion.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "bridge.h"
#include "entity_factory.h"
#include "entity_store.h"

// The fixture map of the protocol tests, built in code.
#include "tests/protocol/entity_fixture_support.cpp"

// The first byte picks the kind; the rest is the state text, applied twice so
// that the second text meets the state the first one left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<bridge> map = EntityFixture::motionMap();
    if (size == 0) {
        return 0;
    }
    EntityStore store(*map);
    const int kind = data[0] % 8;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    store.append(EntityFactory::create(1, "carrier", 1, store));
    EntityClient* entity = store.addEntity(EntityFactory::create(kind, "fuzzed", 2, store));
    entity->setData(text);
    for (int frame = 0; frame < 4; ++frame) {
        entity->updateAnimationState();
        entity->updateFrame(frame == 0 ? 16 : 250);
        entity->getShownStatRatio(1);
    }
    entity->setData(text);
    entity->updateFrame(16);
    return 0;
}
