#pragma once

// The three kinds of rewrite back-end; every per-kind fact of a provider follows from its kind.
enum class ProviderKind {
    localServer, // a model server on this computer, reached on the loopback address
    cloud, // a service reached over HTTPS with an API key
    agentTool, // a command-line tool the user installed and signed in to
};
