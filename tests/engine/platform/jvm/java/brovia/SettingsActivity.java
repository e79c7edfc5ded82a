package brovia;

// Stands in for the host's settings screen: it declares the four natives the engine exports and
// calls them from a thread of its own, as the real screen does.
public class SettingsActivity {
    static {
        System.load(System.getProperty("gobbleton.bridge.library"));
    }

    public native void toogleMusic();
    public native boolean isMusicOn();
    public native void resetGame();
    public native void closeSettingsCallback();

    private static volatile boolean done;
    private static volatile boolean lastMusicAnswer;
    private static volatile String failure;

    // Calls toggle, is-music-on, reset and close, in that order, `rounds` times on a new thread.
    public static void startHostThread(int rounds) {
        done = false;
        failure = null;
        Thread thread = new Thread(() -> {
            try {
                SettingsActivity screen = new SettingsActivity();
                for (int i = 0; i < rounds; i++) {
                    screen.toogleMusic();
                    lastMusicAnswer = screen.isMusicOn();
                    screen.resetGame();
                    screen.closeSettingsCallback();
                }
            } catch (Throwable error) {
                failure = error.toString();
            }
            done = true;
        }, "host-settings-screen");
        thread.start();
    }

    public static boolean isDone() { return done; }
    public static boolean lastMusicAnswer() { return lastMusicAnswer; }
    public static String failure() { return failure; }
}
