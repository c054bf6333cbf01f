#include "app/lib/scene_dump.h"

#include "app/lib/text_file.h"

#include "platform/ui/text.h"

namespace market {
namespace {

using nlohmann::json;

std::string PathOf(const platform::Transform& transform) {
  std::string path = transform.gameObject().name;
  for (const platform::Transform* t = transform.parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

json Vector(platform::Vec3 v) {
  return json::array({v.x, v.y, v.z});
}

}  // namespace

json DumpObject(const platform::GameObject& object) {
  const platform::Transform& t = object.transform();
  const platform::Quat r = t.rotation();
  json components = json::array();
  for (const auto& component : object.components())
    if (!component->IsDestroyed()) components.push_back(component->TypeName());
  json dumped = {
      {"name", object.name},
      {"path", PathOf(t)},
      {"active", object.activeInHierarchy()},
      {"activeSelf", object.activeSelf()},
      {"position", Vector(t.position())},
      {"rotation", json::array({r.x, r.y, r.z, r.w})},
      {"scale", Vector(t.lossyScale())},
      {"components", std::move(components)},
  };
  // What a label shows, so the screens can be read from outside.
  if (const auto* label = object.GetComponent<platform::Text>()) dumped["text"] = label->text();
  return dumped;
}

json DumpState(platform::Engine& engine, const json& prefs, std::span<const std::string> log) {
  json objects = json::array();
  engine.scene().ForEachObject([&](platform::GameObject& object) {
    if (!object.IsDestroyed()) objects.push_back(DumpObject(object));
  });
  const platform::Time& time = engine.time();
  return {
      {"time", time.time()},
      {"realTime", time.unscaledTime()},
      {"frame", time.frameCount()},
      {"prefs", prefs.is_object() ? prefs : json::object()},
      {"log", json(std::vector<std::string>(log.begin(), log.end()))},
      {"objects", std::move(objects)},
  };
}

std::string WriteDump(const std::filesystem::path& file, const json& dump) {
  // Non-UTF-8 bytes in names or log lines are replaced rather than aborting the dump.
  return WriteTextFile(file, dump.dump(1, ' ', false, json::error_handler_t::replace) + "\n",
                       "dump");
}

}  // namespace market
