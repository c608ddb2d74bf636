package mirelo.test;

/** Static methods the bridge tests call through JNI. */
public final class Fixture {
    private Fixture() {}

    public static boolean not(boolean v) { return !v; }
    public static byte negate(byte v) { return (byte) -v; }
    public static char next(char v) { return (char) (v + 1); }
    public static short twice(short v) { return (short) (v * 2); }
    public static int add(int a, int b) { return a + b; }
    public static long shifted(long v) { return v << 20; }
    public static float half(float v) { return v / 2; }
    public static double third(double v) { return v / 3; }

    public static String echo(String text) { return text; }

    public static String describe(String text) {
        if (text == null) return "null";
        return "units=" + text.length() + " points=" + text.codePointCount(0, text.length());
    }

    public static String[] reversed(String[] items) {
        String[] out = new String[items.length];
        for (int i = 0; i < items.length; ++i) out[i] = items[items.length - 1 - i];
        return out;
    }

    public static String nothing() { return null; }

    public static Counter newCounter(String name) { return new Counter(name); }

    public static boolean same(Object a, Object b) { return a == b; }

    public static void fail(String message) { throw new IllegalStateException(message); }

    /** Calls the client on this thread and reports what it answered or threw. */
    public static String callClient(Client client, String name) {
        try {
            String greeting = client.greet(name, 2);
            return greeting + "|" + client.stamp(41) + "|" + client.ready();
        } catch (Throwable t) {
            return "threw " + t.getClass().getName() + ": " + t.getMessage();
        }
    }

    /** The same from a thread the JVM starts, which the native side never saw. */
    public static String callClientOnThread(Client client, String name) throws InterruptedException {
        String[] out = new String[1];
        Thread thread = new Thread(() -> out[0] = callClient(client, name));
        thread.start();
        thread.join();
        return out[0];
    }

    public static boolean clientEquals(Client a, Client b) { return a.equals(b); }
}
