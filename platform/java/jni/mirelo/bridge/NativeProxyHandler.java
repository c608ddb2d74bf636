package mirelo.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.lang.reflect.Proxy;

/**
 * The Java half of the native bridge. As a proxy's handler it passes every
 * call of the interface to the native side with the method's name, its JNI
 * signature and its boxed arguments (the native side registers invoke0 when
 * its backend starts). It also finds a method's full signature for native
 * callers that take any object as the result.
 */
public final class NativeProxyHandler implements InvocationHandler {
    private static final Object[] NO_ARGS = new Object[0];

    private final long id;
    private final Class<?> iface;

    private NativeProxyHandler(long id, Class<?> iface) {
        this.id = id;
        this.iface = iface;
    }

    static Object make(long id, Class<?> iface, ClassLoader loader) {
        return Proxy.newProxyInstance(loader, new Class<?>[] {iface},
                                      new NativeProxyHandler(id, iface));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
        if (method.getDeclaringClass() == Object.class) {
            // Identity semantics; these never reach the native side.
            switch (method.getName()) {
                case "equals":
                    return proxy == args[0];
                case "hashCode":
                    return System.identityHashCode(proxy);
                default:
                    return iface.getName() + "@" + Integer.toHexString(System.identityHashCode(proxy));
            }
        }
        return invoke0(id, method.getName(), signature(method), args == null ? NO_ARGS : args);
    }

    /**
     * The signature of the method a native caller means when no method has
     * exactly its signature: same name and number of parameters, each
     * parameter taking the argument (a subclass, or any reference for "*",
     * a null), and a result of the caller's type, or of any reference type
     * when the caller takes any object. Null when there is none.
     */
    static String findSignature(Class<?> type, String name, String[] parameters, String result,
                                boolean isStatic) {
        for (Class<?> c = type; c != null; c = c.getSuperclass()) {
            String found = match(c.getDeclaredMethods(), name, parameters, result, isStatic);
            if (found != null) return found;
        }
        return match(type.getMethods(), name, parameters, result, isStatic);
    }

    private static String match(Method[] methods, String name, String[] parameters, String result,
                                boolean isStatic) {
        for (Method method : methods) {
            if (!method.getName().equals(name)) continue;
            if (Modifier.isStatic(method.getModifiers()) != isStatic) continue;
            Class<?>[] declared = method.getParameterTypes();
            if (declared.length != parameters.length) continue;
            boolean fits = true;
            for (int i = 0; i < declared.length && fits; ++i) fits = accepts(declared[i], parameters[i]);
            if (!fits) continue;
            Class<?> returned = method.getReturnType();
            if (descriptor(returned).equals(result)
                    || (result.equals("Ljava/lang/Object;") && !returned.isPrimitive())) {
                return signature(method);
            }
        }
        return null;
    }

    private static boolean accepts(Class<?> declared, String argument) {
        if (descriptor(declared).equals(argument)) return true;
        if (declared.isPrimitive()) return false;
        if (argument.equals("*")) return true;
        String binary;
        if (argument.startsWith("L") && argument.endsWith(";")) {
            binary = argument.substring(1, argument.length() - 1).replace('/', '.');
        } else if (argument.startsWith("[")) {
            binary = argument.replace('/', '.');
        } else {
            return false;
        }
        try {
            return declared.isAssignableFrom(
                Class.forName(binary, false, NativeProxyHandler.class.getClassLoader()));
        } catch (ClassNotFoundException e) {
            return false;
        }
    }

    static String signature(Method method) {
        StringBuilder out = new StringBuilder("(");
        for (Class<?> parameter : method.getParameterTypes()) out.append(descriptor(parameter));
        return out.append(')').append(descriptor(method.getReturnType())).toString();
    }

    static String descriptor(Class<?> type) {
        if (type.isArray()) return "[" + descriptor(type.getComponentType());
        if (type == void.class) return "V";
        if (type == boolean.class) return "Z";
        if (type == byte.class) return "B";
        if (type == char.class) return "C";
        if (type == short.class) return "S";
        if (type == int.class) return "I";
        if (type == long.class) return "J";
        if (type == float.class) return "F";
        if (type == double.class) return "D";
        return "L" + type.getName().replace('.', '/') + ";";
    }

    private static native Object invoke0(long id, String method, String signature, Object[] args);
}
