#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// The launch's web client for the runner and the play tests: every request answers 200 after a
// short latency on a clock the frames' real time moves, so the internet check plays the same in
// every run of a seed, with or without a network. The real client stays for games built for a
// device; its own tests talk to loopback servers.
void install_demo_http_client(engine::Runtime& runtime);

}  // namespace scenes
