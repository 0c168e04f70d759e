// The one source of a target that exists to precompile headers for others (TarnivelTargets.cmake).
