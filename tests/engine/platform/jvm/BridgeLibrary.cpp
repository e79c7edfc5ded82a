// The bridge library for the Java VM test: the whole engine (linked as a whole archive, so the
// exported natives and JNI_OnLoad are kept) in a shared object that Java's System.load can open.
// This file only gives the library a source of its own.

extern "C" int gobbletonJvmBridgeLibrary() { return 1; }
